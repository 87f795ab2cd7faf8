/*
 * Checks where the data and state directories end up for a given set of environment variables and
 * an optional override. Variables come from a map in the fixture through a lookup function, so the
 * result does not depend on the settings of the machine. Paths lie under a scratch directory
 * except in the relative case, and the tests check both the returned paths and what was created on
 * disk.
 */
#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace engine;

namespace {

class DataPathsTest : public ::testing::Test {
protected:
    // The lookup reads m_variables when it is called and holds a pointer to the fixture, so it
    // must not outlive the test. A missing name gives nullopt while an empty value stays an empty
    // string, so the two cases reach resolve as different inputs.
    DataPaths::Environment environment() const
    {
        return [this](std::string_view name) -> std::optional<std::string> {
            const auto it = m_variables.find(std::string(name));
            return it == m_variables.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }

    testsupport::ScratchDirectory m_dir;
    std::map<std::string, std::string> m_variables;
    CapturingLog m_log;
};

}

// HOME is set as well, to show that it is passed over. Nothing here creates the directories, so
// finding them on disk means resolve did.
TEST_F(DataPathsTest, XdgVariablesWinOverHome)
{
    m_variables = { { "HOME", (m_dir / "home").string() }, { "XDG_DATA_HOME", (m_dir / "data").string() },
        { "XDG_STATE_HOME", (m_dir / "state").string() } };
    const auto paths = DataPaths::resolve(std::nullopt, environment());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->dataDir(), m_dir / "data" / "coilix");
    EXPECT_EQ(paths->stateDir(), m_dir / "state" / "coilix");
    EXPECT_EQ(paths->prefsFile(), m_dir / "data" / "coilix" / "prefs.sqlite");
    EXPECT_TRUE(std::filesystem::is_directory(paths->dataDir()));
    EXPECT_TRUE(std::filesystem::is_directory(paths->stateDir()));
}

// An empty value and a relative one are both treated as unset, so each directory falls back to its
// own place below HOME.
TEST_F(DataPathsTest, HomeFallbacksWhenXdgIsUnsetEmptyOrRelative)
{
    m_variables = { { "HOME", (m_dir / "home").string() }, { "XDG_DATA_HOME", "" }, { "XDG_STATE_HOME", "relative/state" } };
    const auto paths = DataPaths::resolve(std::nullopt, environment());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->dataDir(), m_dir / "home" / ".local" / "share" / "coilix");
    EXPECT_EQ(paths->stateDir(), m_dir / "home" / ".local" / "state" / "coilix");
}

TEST_F(DataPathsTest, OverrideReplacesTheDataDirOnlyAndIsMadeAbsolute)
{
    m_variables = { { "XDG_DATA_HOME", (m_dir / "data").string() }, { "XDG_STATE_HOME", (m_dir / "state").string() } };
    // "qa/.." cancels out, leaving qa-run. No "coilix" is added to an override, unlike the state
    // directory, which still comes from its variable.
    const auto paths = DataPaths::resolve(m_dir / "qa" / ".." / "qa-run", environment());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->dataDir(), m_dir / "qa-run");
    EXPECT_EQ(paths->stateDir(), m_dir / "state" / "coilix");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "qa-run"));

    const auto relative = DataPaths::resolve(std::filesystem::path("some-dir"), environment());
    ASSERT_TRUE(relative);
    EXPECT_TRUE(relative->dataDir().is_absolute());
    // This directory is not under m_dir, so the test removes it itself; remove deletes a directory
    // only when it is empty.
    std::filesystem::remove(relative->dataDir());
}

TEST_F(DataPathsTest, UnusableDirectoriesAreRefusedWithAnError)
{
    m_variables = { { "XDG_STATE_HOME", (m_dir / "state").string() } };
    const std::filesystem::path file = m_dir / "plain-file";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // resolve looks at it.
    std::ofstream(file) << "x";
    const auto notADirectory = DataPaths::resolve(file, environment());
    ASSERT_FALSE(notADirectory.ok());
    EXPECT_EQ(notADirectory.error(), "Cannot use " + file.string() + " as the data directory: it exists and is not a directory");
    // An empty path is not the same as nullopt: nullopt means no override, an empty path is an
    // error.
    const auto empty = DataPaths::resolve(std::filesystem::path(), environment());
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "The data directory given is empty");
    const auto belowAFile = DataPaths::resolve(file / "below", environment());
    ASSERT_FALSE(belowAFile.ok());
    EXPECT_NE(belowAFile.error().find((file / "below").string()), std::string::npos) << belowAFile.error();

}
