// The editing session with its files and its worker: every change is proven and written out as a draft, only
// a proven level is saved as a level, and what is opened is what was left.
#include "editor/EditorSession.h"

#include "levels/Verifier.h"

#include "support/CaseName.h"
#include "support/ScratchDirectory.h"

#include "engine/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using editor::EditorSession;
using editor::Standing;
using editor::Tool;

// Runs an editor session against real files in a scratch directory and checks both what the
// session reports and what is on disk. A test opens a level path, places or paints springs, and
// polls so that the verdict and the draft catch up with the change. Saving then either writes the
// level file and removes the draft, or keeps the draft and warns. Later tests open files directly,
// without a session, to check which file is chosen and what a refusal or a warning says.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::filesystem::path& path, const std::string& text)
{
    // The levels and drafts directories need not exist yet, and an output stream does not create
    // them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct EditorSessionTest : testing::Test {
    // Declared first because the two paths below are built from it, and members are initialised in
    // order of declaration.
    testsupport::ScratchDirectory scratch;
    // Nothing creates this file beforehand, so a session starts on an empty level, numbered 12
    // after the file name.
    std::filesystem::path levelFile = scratch / "levels" / "012.json";
    std::filesystem::path drafts = scratch / "drafts";
    engine::CapturingLog log;

    std::unique_ptr<EditorSession> open()
    {
        auto opened = editor::openLevelFile(levelFile, drafts);
        EXPECT_TRUE(opened) << (opened ? "" : opened.error());
        editor::SessionOptions options;
        options.opened = std::move(*opened);
        // Makes the verdict available right after a poll or a save, so the tests can check it
        // without waiting for the worker.
        options.settleVerdicts = true;
        auto session = std::make_unique<EditorSession>(std::move(options), nullptr);
        // The first poll brings in the verdict on the layout as opened, which tests read before
        // they make any change.
        session->poll();
        return session;
    }

    // Two short red springs side by side: six springs, solvable in six taps.
    static void twoSprings(EditorSession& session)
    {
        session.setTool(Tool::Spawner);
        session.tapBoard({ -2, 0, 0 });
        session.tapBoard({ 2, 0, 0 });
        session.poll();
    }
};

TEST_F(EditorSessionTest, EveryChangeIsProvenAndWrittenOutAsADraft)
{
    auto session = open();
    ASSERT_NE(session->verdict(), nullptr);
    EXPECT_EQ(session->verdict()->standing, Standing::Empty);
    EXPECT_FALSE(std::filesystem::exists(drafts / "012.json")) << "nothing was made yet";
    twoSprings(*session);
    ASSERT_NE(session->verdict(), nullptr);
    EXPECT_EQ(session->verdict()->standing, Standing::Solvable) << session->verdict()->reason;
    // One tap for each spring: two spawners with three springs each.
    EXPECT_EQ(session->verdict()->taps, 6);
    // Spawners are indexed from 0, so 1 is the second one placed. The painting below relies on
    // this selection.
    EXPECT_EQ(session->selected(), 1) << "a placed spring is selected";
    // Read with the draft checks, because a draft may hold a layout that the full level checks
    // refuse.
    const levels::LevelFileResult draft = levels::readLevelFile(drafts / "012.json", content::LevelChecks::Draft);
    ASSERT_TRUE(draft.ok());
    EXPECT_EQ(draft.file->layout.spawners.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(levelFile)) << "the level's own file waits for a save";

    // Not in threes: the verdict says which colours, and the draft keeps the work all the same.
    session->setBrush(ColorOption::Blue);
    // Paints the first spring of the selected spawner, which turns six red springs into five red
    // and one blue.
    session->paintSpring(0);
    session->poll();
    ASSERT_NE(session->verdict(), nullptr);
    EXPECT_EQ(session->verdict()->standing, Standing::NotSolvable);
    EXPECT_EQ(session->verdict()->reason, "Red has 5 springs, Blue has 1 spring: springs merge in threes, so each colour needs a multiple of 3");
    // A missing file reads as an empty string here, so finding the colour also proves that the
    // draft is there.
    EXPECT_NE(contents(drafts / "012.json").find("Blue"), std::string::npos);

    session->undo();
    // The undo changes the layout in memory; the poll brings the verdict and the draft into line
    // with it.
    session->poll();
    EXPECT_EQ(session->verdict()->standing, Standing::Solvable);
    EXPECT_EQ(contents(drafts / "012.json").find("Blue"), std::string::npos);
    // The words count from 1 while the calls count from 0: spring 0 of spawner 1 is spring 1 of
    // spawner 2.
    EXPECT_EQ(session->message(), "Undid: Paint spring 1 of spawner 2 Blue");
}

TEST_F(EditorSessionTest, OnlyAProvenLevelIsSavedAsALevelWithItsCertificate)
{
    auto session = open();
    twoSprings(*session);
    session->save();
    EXPECT_TRUE(session->saved());
    // Checks the saved file from disk with the verifier, independently of what the session says
    // about itself.
    const levels::LevelReport report = levels::verifyLevelFile(levelFile);
    EXPECT_TRUE(report.passed()) << report.line();
    EXPECT_TRUE(report.hasCertificate);
    EXPECT_FALSE(std::filesystem::exists(drafts / "012.json")) << "the level's file holds the work now";
    // Keeps the exact bytes of the proven file, to show below that the refused save did not touch
    // it.
    const std::string proven = contents(levelFile);

    session->setBrush(ColorOption::Blue);
    session->paintSpring(0);
    session->poll();
    session->save();
    EXPECT_FALSE(session->saved());
    EXPECT_TRUE(session->messageIsWarning());
    // Searching backwards from position 0 can only match at the start, so this tests how the
    // message begins.
    EXPECT_EQ(session->message().rfind("Level 12 is not proven (Red has 5 springs", 0), 0u) << session->message();
    EXPECT_EQ(contents(levelFile), proven) << "an unproven level never replaces a proven one";
    EXPECT_NE(contents(drafts / "012.json").find("Blue"), std::string::npos);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Level editor: level 12 saved as a draft only: Red has 5 springs, Blue has 1 spring: springs "
                                                        "merge in threes, so each colour needs a multiple of 3"));
}

// A save asked for before the verdict is in waits for it, and then saves what was proven.
TEST_F(EditorSessionTest, ASaveWaitsForItsVerdict)
{
    auto opened = editor::openLevelFile(levelFile, drafts);
    ASSERT_TRUE(opened);
    editor::SessionOptions options;
    options.opened = std::move(*opened);
    // The option to settle verdicts stays at its default here, so the worker may still be busy
    // when the save is asked for.
    EditorSession session(std::move(options), nullptr);
    session.setTool(Tool::Spawner);
    session.tapBoard({ -2, 0, 0 });
    session.tapBoard({ 2, 0, 0 });
    session.save();
    // The worker may also finish before the save, in which case there is no waiting to check. Both
    // courses must end in the same saved state below.
    if (!session.saved()) {
        EXPECT_TRUE(session.saveWaiting());
        EXPECT_EQ(session.message(), "Saving once the verdict is in");
    }
    // Waits for the worker first; the poll after it then takes in the verdict and carries out the
    // waiting save.
    session.settle();
    session.poll();
    EXPECT_TRUE(session.saved());
    EXPECT_FALSE(session.saveWaiting());
    EXPECT_TRUE(levels::verifyLevelFile(levelFile).passed());
}

TEST_F(EditorSessionTest, WhatWasLeftIsWhatOpens)
{
    {
        auto session = open();
        // The session is destroyed at the end of this block, so the opening below has only the
        // files on disk to go by.
        twoSprings(*session);
    }
    auto opened = editor::openLevelFile(levelFile, drafts);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->layout.spawners.size(), 2u) << "the draft of the last session";
    // No save was made, so the level file does not exist and the layout can only come from the
    // draft.
    EXPECT_FALSE(opened->isLevelFile);
    EXPECT_EQ(opened->note.rfind("Opened your draft of level 12", 0), 0u) << opened->note;
}

TEST_F(EditorSessionTest, ABrokenDraftIsMovedAsideNotWrittenOver)
{
    // Valid JSON with the right level number, so the unknown field is what the note below has to
    // name.
    write(drafts / "012.json", "{ \"version\": 1, \"level\": 12, \"surprise\": true }");
    auto opened = editor::openLevelFile(levelFile, drafts);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(opened->warning);
    EXPECT_TRUE(opened->layout.spawners.empty()) << "a new level instead";
    // The broken draft keeps its content under another name, which frees the usual name for the
    // new level's draft.
    EXPECT_TRUE(std::filesystem::exists(drafts / "012.broken.json"));
    EXPECT_FALSE(std::filesystem::exists(drafts / "012.json"));
    EXPECT_NE(opened->note.find("surprise: unknown field"), std::string::npos) << opened->note;
}

struct OpenCase {
    const char* name;
    // The whole content of the level file, written as it stands.
    std::string text;
    bool opens;
    // In the refusal, or in the warning of what opened.
    std::string says;
};

class OpeningALevelFile : public testing::TestWithParam<OpenCase> { };

TEST_P(OpeningALevelFile, SaysWhatIsWrongAsTheGamesLoaderDoes)
{
    testsupport::ScratchDirectory scratch;
    const OpenCase& c = GetParam();
    // The drafts directory is left empty, so the level file itself is what gets opened.
    write(scratch / "012.json", c.text);
    auto opened = editor::openLevelFile(scratch / "012.json", scratch / "drafts");
    // Compares the outcome with the expected one, so a file wrongly accepted fails just like one
    // wrongly refused, and prints the words that came with it.
    ASSERT_EQ(static_cast<bool>(opened), c.opens) << (opened ? opened->note : opened.error());
    const std::string& said = opened ? opened->note : opened.error();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (opened) {
        // A case that opens still has something wrong with it, so its note must be marked as a
        // warning.
        EXPECT_TRUE(opened->warning);
    }
}

// Two red springs: well formed as a spawner, but not a multiple of three. The last case below
// turns on exactly that.
const std::string kSpawner = R"({ "position": [0, 0, 0], "yaw": 0, "restPoint": [0, 0, 4], "HowMuchSprings": 2,
    "SpringColors1": "Red", "SpringColors2": "Red" })";

INSTANTIATE_TEST_SUITE_P(EditorSession, OpeningALevelFile,
    testing::Values(OpenCase { "unknown field", R"({ "version": 1, "level": 12, "timer": { "tableSeconds": 60 }, "spawners": [)" + kSpawner
                                                   + R"(], "colour": "red" })",
                        false, "012.json: colour: unknown field" },
        OpenCase { "not json", "{ spawners", false, "012.json: (file): " },
        OpenCase { "wrong level", R"({ "version": 1, "level": 13, "timer": { "tableSeconds": 60 }, "spawners": [)" + kSpawner + "] }", false,
            "012.json: level: the file is for level 12, says 13" },
        // The game would not play it, but it is a layout: it opens, with the loader's words.
        OpenCase { "colours not in threes", R"({ "version": 1, "level": 12, "timer": { "tableSeconds": 60 }, "spawners": [)" + kSpawner + "] }",
            true, "which the game would not play as it stands: " }),
    testing_support::ByName {});

TEST(EditorOpening, OnlyLevelsTheGamePlays)
{
    testsupport::ScratchDirectory scratch;
    // Taken from the constant, so the test stays one past the last level when layouts are added.
    const int beyond = content::kOwnLayoutCount + 1;
    auto opened = editor::openLevel(beyond, scratch.path(), scratch / "drafts");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "--edit " + std::to_string(beyond) + " is level " + std::to_string(beyond)
            + ": the game plays its own layouts for levels 1 to " + std::to_string(content::kOwnLayoutCount));
    // A level file that does not exist yet gets its number from its name, and this name has no
    // digits.
    auto fresh = editor::openLevelFile(scratch / "my-level.json", scratch / "drafts");
    ASSERT_FALSE(fresh);
    EXPECT_NE(fresh.error().find("its name gives no level number"), std::string::npos);
}

}
