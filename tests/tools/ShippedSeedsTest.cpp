// Every shipped level is what the generator builds from the seed its file records: a level changes only by a
// new seed written into its file, never by a change of the generator that goes unnoticed.
#include "levels/DifficultyCurve.h"
#include "levels/LevelFile.h"
#include "levels/LevelGenerator.h"

#include "content/LevelLayout.h"
#include "content/LevelJson.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(ShippedLevels, EachRebuildsFromItsSeed)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    levels::ProbeCache cache;
    for (int level = 1; level <= content::kOwnLayoutCount; ++level) {
        SCOPED_TRACE(level);
        const auto path = content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level);
        const auto read = levels::readLevelFile(path);
        ASSERT_TRUE(read.ok());
        ASSERT_TRUE(read.file->extras.seed) << "a shipped level records its seed";
        const auto rebuilt = levels::buildCandidate(levels::planFor(level), *read.file->extras.seed, &cache);
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(levels::writeLevelFile(*rebuilt), content::readLevelText(path).value());
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
}

}
