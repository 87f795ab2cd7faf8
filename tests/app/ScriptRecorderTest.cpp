// A recorded game replays to the same saves. The game is played headless here, its taps, back key and pause
// fed through the World's input exactly as the window feeds them; the recorder sees only that input.
#include "app/EditorStart.h"
#include "app/Game.h"
#include "app/PlayerStore.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptRecorder.h"

#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A new clock for each game, all starting at the same moment: a recording and its replay must
// begin alike but must not share one clock.
std::shared_ptr<engine::ManualClock> fixedClock()
{
    return std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
}

// Seed and clock are fixed so that a recording and its replay can differ only through their saves
// and the script played.
std::unique_ptr<app::Game> startGame(const std::filesystem::path& saves, bool developer = false)
{
    auto opened = app::openPlayerStore({ saves, false });
    EXPECT_TRUE(opened) << opened.error();
    app::GameSetup setup;
    setup.store = opened->store;
    setup.gameData = COILIX_DATA_DIR;
    setup.seed = 7;
    setup.baseClock = fixedClock();
    setup.developer = developer;
    return std::make_unique<app::Game>(std::move(setup));
}

// A failed ASSERT leaves this function but not the test that called it; the test is marked as
// failed and goes on. The runner is new for each call, while the game keeps its place, so a test
// can play in several pieces.
void play(app::Game& game, const std::string& text)
{
    auto script = app::parsePlayScript(text);
    ASSERT_TRUE(script) << script.error();
    engine::HeadlessRunner runner(game.world());
    app::ScriptPlayer player(game, runner, { COILIX_DATA_DIR, 60 * 60 * 3, nullptr }, stdout);
    auto played = player.run(*script);
    ASSERT_TRUE(played) << played.error();
}

// The frame the game is on and where everything stands: one frame more or less moves a spring.
std::string worldState(engine::World& world)
{
    std::ostringstream state;
    state << world.activeScene() << " frame " << world.time().frameCount() << "\n";
    // Four significant digits, not four decimals: 12.3456 is written as 12.35. Smaller differences
    // in position do not count.
    state.precision(4);
    world.visitActive([&](engine::GameObject& object) {
        const glm::vec3 p = object.transform().position();
        state << object.name() << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
        return true;
    });
    return state.str();
}

// Opens the database file itself, so call it after the game has shut down. Values become text to
// be comparable whatever their type, which means a number 2 and a text "2" look the same.
Entries storedEntries(const std::filesystem::path& saves)
{
    Entries entries;
    engine::KeyValueStore stored(saves / "prefs.sqlite");
    for (const engine::StoreEntry& entry : stored.entries()) {
        std::ostringstream value;
        std::visit([&](const auto& v) { value << v; }, entry.value);
        entries.emplace_back(entry.key, value.str());
    }
    return entries;
}

TEST(ScriptRecorder, ARecordedGameReplaysToTheSameSaves)
{
    testsupport::ScratchDirectory recorded;
    testsupport::ScratchDirectory replayed;
    {
        // A first run takes the new player through the opening level scene, so that the recorded
        // run below starts in the menu. It shuts down before its saves are copied.
        auto first = startGame(recorded.path());
        play(*first, "until-scene MainGamePlay\nframes 30\n");
        ASSERT_TRUE(first->shutdown());
    }
    // The replay starts from a copy of the saves the recording started from.
    std::filesystem::copy(recorded.path(), replayed.path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);

    std::ostringstream script;
    std::string recordedState;
    {
        auto game = startGame(recorded.path());
        // Attached before the first input, as the replay has to repeat the game from its start.
        auto recorder = app::ScriptRecorder::attach(game->world(), script, "recorded by a test");
        play(*game,
            "until-scene MainMenu\nframes 20\ntap PlayButton\nuntil-scene MainGamePlay\n"
            "autoplay\nwait 1.5\ntap NextLevelButton\nuntil-scene MainGamePlay\nframes 30\n"
            "tap Spring(Clone)\npause\nwait 1\nresume\nback\nframes 45\n");
        // Completes the script, so it comes before the text is read. The last 45 frames, at 60 a
        // second, are the `wait 0.750` expected before `quit` below.
        recorder->finish();
        // Taken before the shutdown, while the scene still stands; the replay is measured at the
        // same point.
        recordedState = worldState(game->world());
        ASSERT_TRUE(game->shutdown());
        // The recorder is destroyed before the game, being declared after it, so the input must
        // let go of it first.
        game->world().input().setObserver({});
    }
    const std::string text = script.str();
    // The leading newline ties each text to the start of a line. The buttons tapped by name above
    // are expected as `tap-at`, since the input carries only positions.
    for (const char* line : { "# recorded by a test\n", "\ntap-at ", "\nuntil-scene MainGamePlay\n", "\npause\n", "\nresume\n", "\nback\n", "\nwait 0.750\nquit\n" })
        EXPECT_NE(text.find(line), std::string::npos) << "no '" << line << "' in\n" << text;

    {
        auto game = startGame(replayed.path());
        play(*game, text);
        EXPECT_EQ(worldState(game->world()), recordedState);
        ASSERT_TRUE(game->shutdown());
    }
    const Entries expected = storedEntries(recorded.path());
    EXPECT_EQ(storedEntries(replayed.path()), expected) << text;
    // Equal saves alone would prove little if neither game had got anywhere; level 2 shows that
    // the recorded one made progress.
    EXPECT_NE(std::find(expected.begin(), expected.end(), std::make_pair(std::string("MyLevel"), std::string("2"))), expected.end())
        << "the recorded game won level 1";
}

// Keys typed into a text input are recorded as one `type` line per edit, quoted as the script reads it back,
// and the replay types the same: here a level loaded from the debug panel of a developer run.
TEST(ScriptRecorder, TypingIsRecordedAsTheTextTheInputHolds)
{
    testsupport::ScratchDirectory recorded;
    testsupport::ScratchDirectory replayed;
    {
        // The developer flag is set for all three games here, because the script needs the
        // DebugButton.
        auto first = startGame(recorded.path(), true);
        play(*first, "until-scene MainGamePlay\nframes 30\n");
        ASSERT_TRUE(first->shutdown());
    }
    std::filesystem::copy(recorded.path(), replayed.path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);

    std::ostringstream script;
    {
        auto game = startGame(recorded.path(), true);
        auto recorder = app::ScriptRecorder::attach(game->world(), script, "recorded by a test");
        play(*game, "until-scene MainMenu\nframes 20\ntap DebugButton\ntap DebugLevelInput\nframes 5\n");
        // Keys as a keyboard gives them, a few frames apart, one of them erased again.
        engine::HeadlessRunner runner(game->world());
        // The empty string stands for the erase key, so the input holds 4, 49, 4 and then 42.
        for (const char* key : { "4", "9", "", "2" }) {
            if (*key)
                game->world().input().pushText(key);
            else
                game->world().input().pushEraseBack();
            runner.step(4);
        }
        play(*game, "tap LoadLevelButton\nframes 10\n");
        recorder->finish();
        ASSERT_TRUE(game->shutdown());
        game->world().input().setObserver({});
    }
    const std::string text = script.str();
    // The text expected is what the input held at the end, with no trace of the 9 that was erased.
    EXPECT_NE(text.find("\ntype DebugLevelInput 42\n"), std::string::npos) << text;
    // The newline after the 4 is needed: without it the search would also find the correct line,
    // which ends in 42.
    EXPECT_EQ(text.find("type DebugLevelInput 4\n"), std::string::npos) << "one line for the edit, not one per key\n" << text;
    {
        auto game = startGame(replayed.path(), true);
        play(*game, text);
        ASSERT_TRUE(game->shutdown());
    }
    EXPECT_EQ(storedEntries(replayed.path()), storedEntries(recorded.path())) << text;
    engine::KeyValueStore stored(replayed.path() / "prefs.sqlite");
    // Checks the level itself, since two saves could agree and both be wrong.
    EXPECT_EQ(stored.getInt("MyLevel"), 42);
}

// A session of the level editor, its shortcut keys among the taps and the typing, replays to the same draft.
TEST(ScriptRecorder, AnEditingSessionReplaysToTheSameDraft)
{
    // Used for the recording and the replay alike, so both start from the same setup.
    // makeEditorGame changes the setup and therefore comes before the setup is moved into the
    // Game.
    auto editSession = [](const std::filesystem::path& saves) {
        auto editing = app::openEditing((saves / "levels" / "009.json").string(), COILIX_DATA_DIR, saves, true);
        EXPECT_TRUE(editing) << (editing ? "" : editing.error());
        app::GameSetup setup;
        setup.gameData = COILIX_DATA_DIR;
        setup.seed = 7;
        setup.baseClock = fixedClock();
        app::makeEditorGame(setup, std::move(*editing));
        return std::make_unique<app::Game>(std::move(setup));
    };
    // A draft that is not there reads as an empty text, and two missing drafts would compare
    // equal; the checks on `made` below rule that out.
    auto draftOf = [](const std::filesystem::path& saves) {
        std::ifstream in(saves / "drafts" / "009.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    testsupport::ScratchDirectory recorded;
    testsupport::ScratchDirectory replayed;
    std::ostringstream script;
    {
        auto game = editSession(recorded.path());
        auto recorder = app::ScriptRecorder::attach(game->world(), script, "recorded by a test");
        play(*game, "until-scene LevelEditor\nkey s\ntap-at 300 1100\nkey 4\ntap Spring2\ntype SpawnerX -3\nkey enter\n"
                    "tap-at 700 1000\nkey ctrl+z\nkey ctrl+y\nkey shift+up\nframes 5\n");
        recorder->finish();
        ASSERT_TRUE(game->shutdown());
        game->world().input().setObserver({});
    }
    const std::string text = script.str();
    for (const char* line : { "\nkey s\n", "\nkey 4\n", "\ntype SpawnerX -3\n", "\nkey enter\n", "\nkey ctrl+z\n", "\nkey shift+up\n" })
        EXPECT_NE(text.find(line), std::string::npos) << "no '" << line << "' in\n" << text;
    const std::string made = draftOf(recorded.path());
    // Traces of two edits must be in the draft before it is worth comparing: the blue given to
    // Spring2, and the -3 typed into SpawnerX, which appears as the first number of a position.
    ASSERT_NE(made.find("\"SpringColors2\": \"Blue\""), std::string::npos) << made;
    ASSERT_NE(made.find("[-3, 0,"), std::string::npos) << made;
    {
        auto game = editSession(replayed.path());
        play(*game, text);
        ASSERT_TRUE(game->shutdown());
    }
    EXPECT_EQ(draftOf(replayed.path()), made) << text;
}

}
