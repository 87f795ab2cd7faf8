// Play scripts over the shipped game: each case starts the game one or more times on fresh saves of its own,
// as `coilix --headless --script` does, and checks the exit status, what was printed and what the saves file
// holds afterwards.
#include "app/Game.h"
#include "app/HeadlessGame.h"
#include "app/PlayerStore.h"
#include "app/PrefsCommand.h"

#include "support/CaseName.h"
#include "support/ScratchDirectory.h"

#include "content/LevelLayout.h"
#include "game/lives/HeartManager.h"
#include "levels/LevelFile.h"
#include "game/state/FirstRunValues.h"

#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The script's own clock: the same instant on every run.
std::shared_ptr<engine::ManualClock> testClock()
{
    // Each call makes a new clock, so the starts of a case share no clock object and each begins
    // at this instant.
    return std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
}

// The outcome of one start. When the run never began, because the saves did not open or the script
// did not parse, printed holds that error instead of the game's output.
struct Played {
    int status { 0 };
    std::string printed;
};

// Output of a run into a string, as a terminal would show stdout and stderr together.
class Capture {
public:
    // open_memstream keeps the two members up to date by address, so a Capture must stay where it
    // was built while the stream is open. The buffer it allocates belongs to the caller.
    Capture() { m_file = open_memstream(&m_buffer, &m_size); }
    ~Capture()
    {
        // Closing comes before freeing, because fclose still flushes into the buffer and may move
        // it.
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    std::FILE* file() { return m_file; }
    std::string text()
    {
        // The buffer pointer and the size are only current after a flush, and a later write may
        // change both. Without this the text could be cut short or read from an old address.
        std::fflush(m_file);
        return std::string(m_buffer, m_size);
    }

private:
    std::FILE* m_file { nullptr };
    char* m_buffer { nullptr };
    std::size_t m_size { 0 };
};

// One headless start of the game, as main() runs it.
Played startHeadless(const std::filesystem::path& saves, app::HeadlessOptions options, std::shared_ptr<const engine::Clock> clock = testClock(),
    bool developer = false)
{
    // Declared first so that it is destroyed last: the stream given to the run outlives the game.
    Capture capture;
    // The second field is false, so the store opens on what earlier starts left in the directory.
    // That lets a case span several starts.
    auto opened = app::openPlayerStore({ saves, false });
    if (!opened)
        return { 1, opened.error() };
    app::GameSetup setup;
    setup.store = opened->store;
    setup.gameData = COILIX_DATA_DIR;
    setup.baseClock = std::move(clock);
    setup.developer = developer;
    app::Game game(std::move(setup));
    options.gameData = COILIX_DATA_DIR;
    // One stream serves as both output and error, which keeps the messages in the order they were
    // printed.
    const int status = app::runHeadless(game, options, capture.file(), capture.file());
    return { status, capture.text() };
}

// One start of the game with a script.
Played playScript(const std::filesystem::path& saves, const std::string& text, std::shared_ptr<const engine::Clock> clock = testClock(),
    bool developer = false)
{
    // The script is parsed before any store is opened, so one that does not parse leaves the saves
    // untouched. It reports the same status as a script that fails while running.
    auto parsed = app::parsePlayScript(text);
    if (!parsed)
        return { app::kScriptFailed, parsed.error() };
    app::HeadlessOptions options;
    options.script = std::move(*parsed);
    return startHeadless(saves, std::move(options), std::move(clock), developer);
}

// What --prefs would print for the key, without the key and type: "absent" when it is not stored.
std::string storedText(const std::filesystem::path& saves, const std::string& key)
{
    // Opens the saves file itself rather than going through a game, so it shows what really
    // reached the disk.
    engine::KeyValueStore stored(saves / "prefs.sqlite");
    auto type = stored.typeOf(key);
    if (!type)
        return "absent";
    std::ostringstream text;
    // Numbers are written as a stream prints them, and expected values must be spelled the same
    // way: a float of 100 reads "100", not "100.000000".
    switch (*type) {
    case engine::ValueType::Int: text << stored.getInt(key); break;
    case engine::ValueType::Float: text << stored.getFloat(key); break;
    case engine::ValueType::Text: text << stored.getText(key); break;
    }
    return text.str();
}

// One start within a case. The fields are filled in order, so a row that sets the developer flag
// must spell out the status before it, as in { {}, script, 0, true }.
struct Start {
    // QA's --prefs-set assignments made before this start.
    std::vector<std::string> prefsSet;
    std::string script;
    // The exit status this start must end with; a case that expects a failure puts
    // app::kScriptFailed here.
    int status { 0 };
    // A developer run (--dev).
    bool developer { false };
};

// A case is a chain of starts on one saves directory. The printed text is looked for anywhere in
// the last start's output, so an empty one accepts any output, and stored lists just the keys that
// matter to the case.
struct ScriptCase {
    const char* name;
    std::vector<Start> starts;
    // Printed by the last start.
    std::string printed;
    // In the saves file after the last start.
    std::vector<std::pair<std::string, std::string>> stored;
};

// Built from the game's own constants, so the scripts follow when a first-run value changes. Money
// is cast to int because std::to_string of a float adds six decimals, as in "100.000000".
const std::string kFirstRunExpects = "expect MyLevel " + std::to_string(FirstRunValues::MyLevel) + "\n"
    + "expect Money " + std::to_string(static_cast<int>(FirstRunValues::Money)) + "\n"
    + "expect Tickets " + std::to_string(FirstRunValues::Tickets) + "\n"
    + "expect Hearts " + std::to_string(HeartManager::HeartsMax) + "\n";

// Gets the first run over with: once these saves exist, the next start opens the menu. Cases that
// begin in the menu, or that set keys beforehand, put it first.
const Start kFirstStart { {}, "until-scene MainGamePlay\n" };

// Read as the case table is made (a level that does not read leaves its cases with an empty order, which fails).
levels::LevelFile shippedLevel(int level)
{
    // The data directory is the one the game under test is given, so expectations built from a
    // level agree with what the game plays.
    auto read = levels::readLevelFile(content::levelFilePath(COILIX_DATA_DIR, level));
    return read.ok() ? *read.file : levels::LevelFile {};
}

// A shipped level's certificate as play-order takes it: "3 6 7 1 ...".
std::string certificateOf(int level)
{
    std::string order;
    // The certificate counts spawners from 0 and play-order counts them from 1, so a stored 2 5 6
    // 0 becomes "3 6 7 1".
    for (int spawner : shippedLevel(level).extras.certificate)
        order += (order.empty() ? "" : " ") + std::to_string(spawner + 1);
    return order;
}

// Level 1 (nothing lies over anything there): spawner 1 tapped once more than it holds springs.
const int kLevelOneFirstSpawner = [] {
    const auto spawners = shippedLevel(1).layout.spawners;
    // A level that did not read has no spawners, and front() on an empty vector is undefined, so
    // the count falls back to 0.
    return spawners.empty() ? 0 : static_cast<int>(spawners.front().colors.size());
}();
std::string oneTapTooMany()
{
    std::string order;
    // The comparison is <= on purpose, to give one tap more than there are springs. With two
    // springs the order is "1 1 1", and the third tap is the one the script must name as failing.
    for (int tap = 0; tap <= kLevelOneFirstSpawner; ++tap)
        order += tap == 0 ? "1" : " 1";
    return order;
}

std::vector<ScriptCase> cases()
{
    return {
        { "first start plays level 1 on the first-run values",
            { { {}, "until-scene MainGamePlay\nexpect-scene MainGamePlay\n" + kFirstRunExpects } },
            "",
            { { "MyLevel", std::to_string(FirstRunValues::MyLevel) }, { "Tickets", std::to_string(FirstRunValues::Tickets) },
                { "PlayingFirstTime", "1" } } },
        { "second start opens the menu",
            { kFirstStart, { {}, "until-scene MainMenu\nexpect-scene MainMenu\ncontrols\n" } },
            "controls in \"MainMenu\": PlayButton",
            {} },
        { "level 1 won moves on to level 2",
            { { {}, "until-scene MainGamePlay\nautoplay\nwait 1.5\ntap NextLevelButton\nuntil-scene MainGamePlay\nexpect MyLevel 2\n" } },
            "autoplay: level 1 won after",
            { { "MyLevel", "2" } } },
        { "hard level 305 plays layout 40 until it is won",
            { kFirstStart,
                // The menu first offers the day's reward, and from level 30 on introduces the modes.
                { { "MyLevel=int:305" },
                    "until-scene MainMenu\nframes 30\ntap ClosePopUp\ntap ModeIntroOK\ntap PlayButton\nuntil-scene MainGamePlay\n"
                    "expect MyLevel 305\nexpect HardLevel 1\nexpect SavedHardLevel 40\n" },
                // The choice survives a restart, and the win clears it.
                { {},
                    "until-scene MainMenu\ntap PlayButton\nuntil-scene MainGamePlay\nexpect SavedHardLevel 40\n"
                    "autoplay\nwait 1.5\ntap NextLevelButton\nframes 2\nexpect MyLevel 306\nexpect SavedHardLevel absent\n" } },
            "autoplay: level 305 won after",
            { { "MyLevel", "306" }, { "SavedHardLevel", "absent" } } },
        { "play with no heart shows the out-of-hearts panel and starts no level",
            { kFirstStart,
                { { "Hearts=int:0" },
                    "until-scene MainMenu\nframes 30\ntap PlayButton\nframes 120\nexpect-scene MainMenu\nexpect Hearts 0\n"
                    "expect MyLevel 1\ncontrols\n" } },
            "controls in \"MainMenu\": BuyHeart, GetFreeHeartVideo, GetFreeHeartInHeartPanelVideo, Get15MinHeartVideo, CloseNoMoreHearts\n",
            { { "MyLevel", "1" } } },
        // Past level 5 with the gate and the interstitial cooldown open (a minute after start), a won level
        // ends with an interstitial placard; the next level's loss is continued through a rewarded placard
        // (the game waits under the video: the continue takes effect as play resumes).
        { "an interstitial after a win and a rewarded continue go through their placards",
            { kFirstStart,
                { { "MyLevel=int:6", "Tickets=int:0" },
                    "until-scene MainMenu\nframes 30\ntap ClosePopUp\ntap PlayButton\nuntil-scene MainGamePlay\nwait 60\n"
                    "autoplay\nwait 1.5\ntap NextLevelButton\nwait 1\nexpect-scene MainMenu\nwait 3.5\n"
                    "tap InterstitialPlacardClose\nframes 2\ntap RaceIntroOK\ntap PlayButton\nuntil-scene MainGamePlay\nframes 30\n"
                    "tap Spring(Clone)\nwait 400\ntap ContinueVideoButton\nwait 1\ncontrols\nwait 5\ntap RewardedPlacardClose\n"
                    "wait 0.5\nexpect-scene MainGamePlay\nexpect MyLevel 7\ncontrols\n" } },
            "controls in \"MainGamePlay\": RewardedPlacardClose\n"
            "controls in \"MainGamePlay\": BannerStrip, SettingsButton, RestartButton, HomeButton, Use, PlusOnAD_Button, Spring(Clone)",
            { { "MyLevel", "7" } } },
        { "a tap on a spring under the loss panel fails its line and keeps the saves",
            { kFirstStart,
                { { "MyLevel=int:12" },
                    "until-scene MainMenu\nframes 30\ntap ClosePopUp\ntap PlayButton\nuntil-scene MainGamePlay\nframes 60\n"
                    "tap Spring(Clone)\nwait 100\ntap Spring(Clone)[2]\nexpect MyLevel 99\n",
                    app::kScriptFailed } },
            "script line 9: tap Spring(Clone)[2]: \"Spring(Clone)\" cannot be tapped: the UI object",
            { { "MyLevel", "12" } } },
        { "an expect that does not hold names the line and the stored value",
            { { {}, "until-scene MainGamePlay\n# MyLevel is 1\nexpect MyLevel 7\n", app::kScriptFailed } },
            "script line 3: expect MyLevel: the store holds int 1, not \"7\"\n",
            { { "MyLevel", "1" } } },
        { "an absent key is expected absent",
            { { {}, "until-scene MainGamePlay\nexpect SavedHardLevel absent\nexpect MyLevel absent\n", app::kScriptFailed } },
            "script line 3: expect MyLevel: the store holds int 1\n",
            {} },
        { "until-scene gives up after its seconds",
            { { {}, "until-scene MainMenu 2\n", app::kScriptFailed } },
            "script line 1: until-scene MainMenu: still in \"MainGamePlay\" after 2 s\n",
            { { "PlayingFirstTime", "1" } } },
        { "a tap on no object names it",
            { { {}, "until-scene MainGamePlay\ntap NoSuchButton\n", app::kScriptFailed } },
            "script line 2: tap NoSuchButton: no active object is named \"NoSuchButton\" (controls lists what can be tapped)\n",
            {} },
        { "a tap past the objects of a name counts them",
            { { {}, "until-scene MainGamePlay\nframes 60\ntap Spring(Clone)[40]\n", app::kScriptFailed } },
            "script line 3: tap Spring(Clone)[40]: there are 3 active objects named \"Spring(Clone)\", not 40\n",
            {} },
        { "the clock stays within a hundred years",
            { { {}, "clock 3155760000\nclock 1\n", app::kScriptFailed } },
            "script line 2: clock: the clock would stand more than about 100 years off (3155760000 s); it stays where it is\n",
            {} },
        { "a developer run loads a level typed into the debug panel",
            { { {}, "until-scene MainGamePlay\ntap DebugButton\ntype DebugLevelInput 301\ntap LoadLevelButton\nexpect MyLevel 1\n"
                    "type DebugLevelInput 42\ntap LoadLevelButton\nframes 3\nexpect-scene MainGamePlay\nexpect MyLevel 42\n"
                    "tap DebugButton\ncontrols\n",
                0, true } },
            "controls in \"MainGamePlay\": DebugLevelInput, LoadLevelButton, CloseDebugPanel",
            { { "MyLevel", "42" } } },
        { "type keeps only what the input takes and says so",
            { { {}, "until-scene MainGamePlay\ntap DebugButton\ntype DebugLevelInput 1234567\n", app::kScriptFailed, true } },
            "script line 3: type DebugLevelInput: the input holds \"123456\", not all of \"1234567\" (it takes at most 6 printable characters)\n",
            { { "MyLevel", "1" } } },
        { "type into what is no text input names it",
            { { {}, "until-scene MainGamePlay\ntap DebugButton\ntype LoadLevelButton 3\n", app::kScriptFailed, true } },
            "script line 3: type LoadLevelButton: \"LoadLevelButton\" is not a text input\n",
            {} },
        { "a player's run has no debug panel",
            { { {}, "until-scene MainGamePlay\ntap DebugButton\n", app::kScriptFailed } },
            "script line 2: tap DebugButton: no active object is named \"DebugButton\"",
            {} },
        { "quit ends the script",
            { { {}, "until-scene MainGamePlay\nquit\nexpect MyLevel 99\n" } },
            "",
            { { "MyLevel", "1" } } },
        // Level 10 in its certificate's order at a player's pace, loaded from the debug panel.
        { "play-order wins level 10 at 0.8 s a tap with an empty row",
            { { {}, "until-scene MainGamePlay\ntap DebugButton\ntype DebugLevelInput 10\ntap LoadLevelButton\nframes 3\n"
                    "play-order \"" + certificateOf(10) + "\"\nwait 1.5\ntap NextLevelButton\nframes 3\nexpect MyLevel 11\n",
                0, true } },
            "play-order: " + std::to_string(shippedLevel(10).extras.certificate.size()) + " taps, one every 0.8 s, in ",
            { { "MyLevel", "11" } } },
        { "play-order names the tap that cannot land",
            { { {}, "until-scene MainGamePlay\nplay-order \"" + oneTapTooMany() + "\" 0.15\n", app::kScriptFailed } },
            "script line 2: play-order: tap " + std::to_string(kLevelOneFirstSpawner + 1) + " (spawner 1): spawner 1 has no springs left\n",
            {} },
        { "tap-spawner taps what the spawner shows, and names one that is not there",
            { { {}, "until-scene MainGamePlay\nframes 30\ntap-spawner 2\nwait 1\ntap-spawner 2\nwait 1\ncontrols\ntap-spawner 9\n",
                app::kScriptFailed } },
            "script line 8: tap-spawner 9: there is no spawner 9 (no \"SpringSpawner9\" in the scene)\n",
            {} },
        { "pause writes the saves and resume plays on",
            { kFirstStart, { {}, "until-scene MainMenu\npause\nresume\nback\nframes 10\nexpect-scene MainMenu\n" } },
            "",
            {} },
    };
}

// Keeps a failing case readable: GoogleTest prints the name and not the scripts and vectors
// inside.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayScriptGame : public ::testing::TestWithParam<ScriptCase> { };

TEST_P(PlayScriptGame, RunsOnItsOwnSaves)
{
    // One directory for the whole case, made anew for each, so cases can run in any order or
    // alone.
    testsupport::ScratchDirectory saves;
    Played last;
    for (const Start& start : GetParam().starts) {
        // The assignments are made between starts, while no game is running: the game before has
        // been destroyed by the time playScript() returned. The new start then reads them as
        // ordinary saves.
        if (!start.prefsSet.empty()) {
            std::ostringstream out, err;
            ASSERT_EQ(app::runPrefsCommand({ saves.path(), false, start.prefsSet, {} }, out, err), 0) << err.str();
        }
        // Overwritten by each start, so the check on the printed text below sees the final one
        // alone.
        last = playScript(saves.path(), start.script, testClock(), start.developer);
        // A start with the wrong status ends the case at once, since the starts after it build on
        // the saves it should have left.
        ASSERT_EQ(last.status, start.status) << start.script << "\n" << last.printed;
    }
    // Finding an empty string succeeds at position 0, which is how a case with no expected text
    // passes.
    EXPECT_NE(last.printed.find(GetParam().printed), std::string::npos) << last.printed;
    for (const auto& [key, value] : GetParam().stored)
        EXPECT_EQ(storedText(saves.path(), key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(PlayScript, PlayScriptGame, ::testing::ValuesIn(cases()), testing_support::ByName {});

TEST(PlayScriptScreenshot, IsAPictureOfTheCanvasSize)
{
    testsupport::ScratchDirectory saves;
    // The picture goes into the scratch directory beside the saves. A status other than 0 stops
    // the test before it looks for a file that may not be there.
    ASSERT_EQ(playScript(saves.path(), "until-scene MainGamePlay\nscreenshot " + (saves / "shot.png").string() + "\n").status, 0);
    std::ifstream png(saves / "shot.png", std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width and 4 of height.
    unsigned char header[24] {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // The stream stays good only if all 24 bytes were read, so this catches a file that is missing
    // and one that is cut short.
    ASSERT_TRUE(png) << "no picture was written";
    // The first byte of a PNG signature is not a letter; the three that follow it spell the name.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // The IHDR chunk: width and height, big-endian.
    auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    // The width starts after 8 + 4 + 4 = 16 bytes and the height 4 bytes later. A width of 1080 is
    // stored as 0, 0, 4, 56, and 4 * 256 + 56 gives 1080 again.
    EXPECT_EQ(word(16), 1080);
    EXPECT_EQ(word(20), 1920);
}

// A picture asked for and not written is a failed run that names the file, never exit 0 with nothing written
// (stb's own file writer reported success on /dev/full).
TEST(PlayScriptScreenshot, APictureThatCannotBeWrittenFailsTheRun)
{
    // An empty script selects the other way to ask for a picture, through the frames and
    // screenshot options.
    struct Case {
        const char* name;
        std::string script;
        int status;
    };
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. The error
    // therefore appears only when the data is written out, which a check on opening alone would
    // miss. The two ways of asking end with different statuses.
    const Case cases[] = {
        { "the script's screenshot", "until-scene MainGamePlay\nscreenshot /dev/full\n", app::kScriptFailed },
        { "--screenshot after --frames", "", 1 },
    };
    for (const Case& c : cases) {
        // New saves for each case, so both run as a first start and neither sees the other's
        // progress.
        testsupport::ScratchDirectory saves;
        app::HeadlessOptions options;
        if (c.script.empty()) {
            // A few frames are enough: the run has only to reach its end, where the picture is
            // asked for.
            options.frames = 3;
            options.screenshot = "/dev/full";
        } else {
            auto parsed = app::parsePlayScript(c.script);
            ASSERT_TRUE(parsed) << parsed.error();
            options.script = std::move(*parsed);
        }
        const Played played = startHeadless(saves.path(), std::move(options));
        EXPECT_EQ(played.status, c.status) << c.name << "\n" << played.printed;
        // The status alone does not tell what went wrong, so the output must also contain the path
        // that could not be written.
        EXPECT_NE(played.printed.find("/dev/full"), std::string::npos) << c.name << "\n" << played.printed;
    }
}

}
