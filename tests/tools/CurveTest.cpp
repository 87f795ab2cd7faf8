// The curve's table and picture: one CSV line per level with its target and what the population measured, and
// a PNG of the size the docs show.
#include "levels/Curve.h"
#include "levels/DifficultyCurve.h"

#include "support/FileLines.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::linesOf;

// Measures four level files with a small simulated population and follows that one curve into both
// outputs. Three are shipped levels; the fourth is written here and cannot load, which shows that
// a failed row keeps its place among the measured ones and its line in the table. Table and
// picture are then read back from disk.
TEST(Curve, WritesTheTableAndThePicture)
{
    testsupport::ScratchDirectory dir;
    const auto data = std::filesystem::path(COILIX_SOURCE_DIR) / "data/levels";
    std::vector<std::filesystem::path> files { data / "009.json", data / "010.json", data / "011.json", dir / "012.json" };
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // measureCurve opens the file.
    std::ofstream(dir / "012.json") << "{ \"version\": 1 }";
    levels::PopulationOptions population { levels::PopulationOptions::Where::Model, 5 };
    const levels::Curve curve = levels::measureCurve(files, population);
    ASSERT_EQ(curve.rows.size(), 4u);
    EXPECT_EQ(curve.measured(), 3);
    EXPECT_FALSE(curve.rows[3].problem.empty()) << "a file that does not load is named, not measured";
    EXPECT_TRUE(curve.rows[1].hard);
    EXPECT_DOUBLE_EQ(curve.rows[1].target, levels::targetFirstTry(10));

    ASSERT_TRUE(levels::writeCurveTable(curve, dir / "curve.csv"));
    const auto lines = linesOf(dir / "curve.csv");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("level,hard,target,first_try,within_10_points,attempts_to_win,never_won,taps,seconds,boosters,first_try_beginner,", 0), 0u);
    EXPECT_EQ(lines[2].rfind("10,1,", 0), 0u) << lines[2];
    EXPECT_NE(lines[4].find("\"" + dir.path().string() + "/012.json: "), std::string::npos) << lines[4];

    ASSERT_TRUE(levels::writeCurvePicture(curve, dir / "curve.png"));
    std::ifstream png(dir / "curve.png", std::ios::binary);
    std::string header(24, '\0');
    png.read(header.data(), 24);
    EXPECT_EQ(header.substr(1, 3), "PNG");
    // PNG stores numbers highest byte first, and the casts keep bytes from 128 up from turning
    // negative where char is signed. Bytes 0, 0, 6, 64 give 6 * 256 + 64 = 1600.
    auto big = [&](std::size_t at) { return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16)
                                 | (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]); };
    EXPECT_EQ(big(16), 1600u);
    EXPECT_EQ(big(20), 800u);
}

}
