// Every screen a player meets, judged by the screen audit (frontend/ScreenAudit.h): each tour starts the
// shipped game on saves of its own, reaches its screens through taps (play scripts and the built-in player,
// through the UI and the camera pick as a finger would), and audits each one as it stands.
//
// It prints one summary line, "screen audit: S states, C controls, T texts, F faults", then each fault. With
// COILIX_CONTACT_SHEET=FILE every state is also drawn into one contact sheet (scripts/screenshots.sh), with
// COILIX_SCREEN_DIR=DIR each into a picture of its own; COILIX_TOURS=WORD runs only the tours whose name
// holds WORD (and so does not ask for every state).
#include "app/Game.h"
#include "app/LevelRange.h"
#include "app/PlayScript.h"
#include "app/PlayerStore.h"
#include "app/ScriptPlayer.h"

#include "content/AutoplayBot.h"
#include "content/GameScenes.h"
#include "frontend/ContactSheet.h"
#include "frontend/FontAtlas.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "sdk/mediation/MediationScript.h"

#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The states the audit must have seen: every one a player can meet.
const std::vector<std::string> kRequiredStates {
    "tutorial-first-tap", "tutorial-second-tap", "tutorial-level-2", "tutorial-punch", "tutorial-key", "tutorial-timer",
    "win", "loss-full-row", "loss-second", "loss-time-out", "leave-confirm", "restart-confirm", "level-out-of-hearts",
    "level-not-enough-coins", "level-settings", "level-exit-dialog", "level-tip", "level-hud", "hint-book",
    "menu", "menu-settings", "menu-exit-dialog", "shop-backgrounds", "shop-background-for-sale", "shop-skins", "shop-not-enough-coins",
    "out-of-hearts", "not-enough-coins-for-a-heart", "free-hearts-wait", "hearts-back",
    "daily-pop-up", "daily-ready", "daily-claimed", "daily-after-claim", "gift",
    "race-intro", "race-running", "race-info", "race-won", "race-prize-taken", "race-paused", "race-lost", "race-time-up",
    "offer-background", "offer-booster", "offer-skin", "energy-news", "mode-intro",
    "placard-rewarded", "placard-rewarded-done", "placard-interstitial", "placard-interstitial-done", "no-video",
    "debug-panel-menu", "debug-panel-level",
};

// Declared ahead because the types form a circle: a Step's action takes a TourRun, while a TourRun
// is built from a Tour that holds Steps.
class TourRun;

// One of the two members is filled, by play() or by act(). TourRun::run looks at the action first,
// so a script set beside an action would not be read.
struct Step {
    std::string script;
    std::function<engine::Result<void>(TourRun&)> action;
};

// Leaves the action empty, which is how run() knows to parse the text. Parsing waits until the
// tour gets to the step, so a mistake in a script shows up as that tour stopping, not while the
// list is built.
Step play(std::string script)
{
    return { std::move(script), {} };
}

// For what a fixed script cannot say, such as tapping until something happens. The action gets the
// running tour and works on the same world as the scripts before and after it.
Step act(std::function<engine::Result<void>(TourRun&)> action)
{
    return { {}, std::move(action) };
}

// tours() fills this by position, so the order of the members matters: `false, {}, 2` after the
// steps means no developer run, no ads mode and seed 2. A new member belongs at the end, with a
// default.
struct Tour {
    const char* name;
    // The saves before the start; empty: a new player.
    std::function<void(engine::KeyValueStore&)> saves;
    // The steps share one game and run in order, each starting from the screen the one before left
    // open.
    std::vector<Step> steps;
    bool developer { false };
    // Empty passes no mode on to the game; "no video to show" sets NoFill to get its state.
    std::optional<sdk::AdsMode> ads {};
    // The seed can decide which state a tour ends in. "a race lost" and "a race run out of time"
    // have the same saves and script: seed 1 is expected to end in race-lost, seed 2 in
    // race-time-up.
    std::uint64_t seed { 1 };
};

// By the time it is stored here the report has lost its picture; the counts and faults are what
// remain for the summary.
struct Audited {
    std::string tour;
    std::string state;
    frontend::AuditReport report;
};

// What the tours found, and the pictures asked for: each state into the contact sheet and, with
// COILIX_SCREEN_DIR, as a picture of its own. Frames are let go once they are used.
struct Findings {
    std::vector<Audited> audited;
    std::unique_ptr<frontend::ContactSheet> sheet;
    std::string pictureDir;

    // The order counts: the sheet and the file need the picture, so it is emptied after both, and
    // the report is moved into the list last.
    void take(const std::string& tour, const std::string& state, frontend::AuditReport report)
    {
        if (sheet)
            sheet->add(state, report.picture, 1080, 1920);
        // The file is named after the state alone, without the tour, so two tours auditing under
        // one state name would write to the same path. A failed write fails the test but does not
        // stop the tour.
        if (!pictureDir.empty()) {
            EXPECT_TRUE(frontend::writePng(pictureDir + "/" + state + ".png", 1080, 1920, report.picture)) << state;
        }
        // clear() alone keeps the vector's capacity, and a picture covers 1080 by 1920 pixels;
        // shrink_to_fit asks for that memory back, so that dozens of reports do not hold it until
        // the end.
        report.picture.clear();
        report.picture.shrink_to_fit();
        audited.push_back({ tour, state, std::move(report) });
    }
};

// A returning player at `level`, with the given coins and hearts and no tickets (a ticket would stand in for
// every video, and the placards would never show).
std::function<void(engine::KeyValueStore&)> player(int level, float coins = 500, int hearts = 5,
    std::function<void(engine::KeyValueStore&)> more = {})
{
    // Captures by value, because the returned function is called later, from TourRun's
    // constructor, when the parameters are gone.
    return [=](engine::KeyValueStore& store) {
        // Comes first, so that the values set below win over anything this call stores under the
        // same keys.
        content::storePlayerAtLevel(store, level);
        store.setFloat("Money", coins);
        store.setInt("Hearts", hearts);
        store.setInt("Tickets", 0);
        // The one-time pop-ups and hands of earlier levels were seen.
        for (const char* seen : { "EventPopUpShowed", "ModeSelective", "EnergyEventShowed", "Tutorial_mirel", "CheckHand" })
            store.setInt(seen, 1);
        // Runs last so that a tour can take back a default from above: the race tours set
        // EventPopUpShowed to 0 again after the loop has set it to 1, and so get the race intro.
        if (more)
            more(store);
    };
}

// One game on a scratch directory of its own, from its first saves to its shutdown. It keeps a
// reference to its Tour and its audit callback keeps one to the Findings, so both must outlive it.
class TourRun {
public:
    // Throws when the store or the ads script cannot be read, as a constructor has no Result to
    // return. Such an exception ends the whole test, where a failing step only ends its tour. The
    // destructor does not run for an object whose constructor threw, so it never meets a missing
    // game.
    TourRun(const Tour& tour, Findings& findings)
        : m_tour(tour)
    {
        auto opened = app::openPlayerStore({ m_dir.path(), false });
        if (!opened)
            throw std::runtime_error(opened.error());
        // The saves have to be written before the Game is made below, since the tour is meant to
        // start on them.
        if (tour.saves)
            tour.saves(*opened->store);
        app::GameSetup setup;
        setup.store = opened->store;
        setup.gameData = COILIX_DATA_DIR;
        // Every tour begins at the same moment, 20000 whole days after the Unix epoch and so at
        // midnight UTC. The daily reward, the hearts and the race then do not depend on when the
        // test is run.
        setup.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
        setup.developer = tour.developer;
        setup.seed = tour.seed;
        setup.analyticsLogDir = m_dir.path() / "analytics";
        auto ads = sdk::readMediationScript(std::filesystem::path(COILIX_DATA_DIR) / "ads" / "mediation.json");
        if (!ads)
            throw std::runtime_error(ads.error());
        // Set after reading, over whatever the file says. The tours audit a placard once it is
        // done and then tap RewardedPlacardClose themselves, so it must still be standing.
        ads->autoClose = false;
        setup.ads = *ads;
        setup.adsMode = tour.ads;
        // Each of the three objects is built on the one before: the runner needs the game's world,
        // the script player needs both.
        m_game = std::make_unique<app::Game>(std::move(setup));
        m_runner = std::make_unique<engine::HeadlessRunner>(m_game->world());
        app::LevelAutoplayOptions autoplay;
        autoplay.gameData = COILIX_DATA_DIR;
        m_player = std::make_unique<app::ScriptPlayer>(*m_game, *m_runner, autoplay, stdout);
        // Called back with a state's name and report for the audits of the play scripts. It
        // captures `this` and the findings by reference, so a TourRun has to stay where it was
        // built.
        m_player->observeAudits([this, &findings](const std::string& state, frontend::AuditReport report) {
            findings.take(m_tour.name, state, std::move(report));
        });
    }
    // The body runs before any member is destroyed, so the game shuts down while its runner, its
    // player and its directory still exist. A destructor cannot hand the result on, so it is
    // dropped.
    ~TourRun() { (void)m_game->shutdown(); }

    // Stops at the first step that fails, because the later ones count on the screen it should
    // have reached. States audited before that stay in the findings.
    engine::Result<void> run()
    {
        for (const Step& step : m_tour.steps) {
            if (step.action) {
                if (auto done = step.action(*this); !done)
                    return done;
                continue;
            }
            auto script = app::parsePlayScript(step.script);
            if (!script)
                return engine::Error { script.error() };
            if (auto done = m_player->run(*script); !done)
                return done;
        }
        return {};
    }

    engine::World& world() { return m_game->world(); }
    engine::HeadlessRunner& runner() { return *m_runner; }

private:
    const Tour& m_tour;
    // Declared before the game, so destroyed after it: members go in reverse order, and the
    // directory outlives the game that keeps its saves and analytics there.
    testsupport::ScratchDirectory m_dir;
    std::unique_ptr<app::Game> m_game;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::unique_ptr<app::ScriptPlayer> m_player;
};

// Taps springs so that no three of a colour meet, until the row is full and the level is lost by it.
engine::Result<void> fillTheRow(TourRun& run)
{
    content::AutoplayBot bot(run.runner());
    // The bound turns a level that is never lost into an error instead of an endless loop.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        // Looked for before each tap, so that no tap follows the loss. A second call needs the
        // first panel gone, or it would return at once without a tap; hence the
        // ContinueCoinsButton and the one second wait between the two calls.
        if (run.world().find("Failed"))
            return {};
        // With no spring to choose the round passes without a tap, and the frames stepped below
        // give the level time to offer one.
        if (engine::GameObject* spring = bot.chooseSpoiler()) {
            if (auto tapped = run.runner().tapObject(*spring); !tapped)
                return tapped;
        }
        run.runner().step(6);
    }
    return engine::Error { "the row never filled: no loss panel after a minute of taps" };
}

// Wins levels as a player would, from wherever the game is, closing what opens on the way.
std::function<engine::Result<void>(TourRun&)> winLevels(int count)
{
    return [count](TourRun& run) -> engine::Result<void> {
        app::LevelRangeOptions options;
        // Read when the step runs, not when the tour list is built, as the level depends on what
        // was played before. The range includes both ends: from level 7 with a count of 15, the
        // last level is 7 + 15 - 1 = 21.
        int first = run.world().store().getInt("MyLevel");
        options.first = first;
        options.last = first + count - 1;
        options.autoplay.gameData = COILIX_DATA_DIR;
        // Keeps the level player's own output off the test's. If the null device does not open,
        // the output goes to stdout, which must not be closed; so only a file opened here is
        // closed.
        std::FILE* quiet = std::fopen("/dev/null", "w");
        bool won = app::playLevels(run.runner(), options, quiet ? quiet : stdout);
        if (quiet)
            std::fclose(quiet);
        if (!won)
            return engine::Error { "the built-in player did not win levels " + std::to_string(first) + " to " + std::to_string(first + count - 1) };
        return {};
    };
}

// Both openings end in a newline so that a tour can append its own lines directly. They are
// std::string because two plain literals cannot be joined with +.
const std::string kToMenu = "until-scene MainMenu\nframes 30\n";
// For players who start in the menu. The first tour does without it: a new player's game is
// expected to reach MainGamePlay with no tap.
const std::string kToLevel = "until-scene MainMenu\nframes 30\ntap PlayButton\nuntil-scene MainGamePlay\nwait 1.5\n";

// Only builds descriptions; no game starts here. A state added to a script should also go into
// kRequiredStates, because a state missing from that list is audited but not demanded.
std::vector<Tour> tours()
{
    // The saves are chosen to force the state. With player(12, 0, 1), zero coins make
    // ContinueCoinsButton open the not-enough-coins panel, and the single heart goes with the
    // loss, so TryAgainButton leads to level-out-of-hearts.
    return {
        { "a new player's first levels", {},
            { play("until-scene MainGamePlay\nwait 1\naudit tutorial-first-tap\ntap-at 540 1200\nwait 0.5\naudit tutorial-second-tap\n"
                   "autoplay\nwait 1.5\naudit win\ntap NextLevelButton\nuntil-scene MainGamePlay\nwait 1\naudit tutorial-level-2\n") } },
        { "a level's HUD and its dialogs", player(12),
            { play(kToLevel + "audit level-tip\ntap-at 540 330\nwait 0.5\naudit level-hud\ntap SettingsButton\naudit level-settings\ntap CloseSettings\nback\naudit level-exit-dialog\n"
                              "tap ExitStayButton\ntap RestartButton\naudit restart-confirm\ntap KeepPlayingRestart\ntap HintBookButton\n"
                              "audit hint-book\ntap CloseHintBook\n") } },
        { "losing by a full row, twice", player(12),
            { play(kToLevel), act(fillTheRow), play("wait 1\naudit loss-full-row\ntap ContinueCoinsButton\nwait 1\n"), act(fillTheRow),
                play("wait 1\naudit loss-second\ntap LeaveButton\naudit leave-confirm\n") } },
        { "losing by time", player(12),
            { play(kToLevel + "tap Spring(Clone)\nwait 100\naudit loss-time-out\n") } },
        { "out of hearts and coins in a level", player(12, 0, 1),
            { play(kToLevel), act(fillTheRow),
                play("wait 1\ntap ContinueCoinsButton\naudit level-not-enough-coins\ntap CloseButton\nwait 0.5\ntap TryAgainButton\n"
                     "audit level-out-of-hearts\n") } },
        { "the menu, its settings and its shop", player(31, 750),
            { play(kToMenu + "audit menu\ntap SettingsButton\naudit menu-settings\ntap CloseSettings\nback\naudit menu-exit-dialog\n"
                             "tap ExitStayButton\ntap ShopTab\naudit shop-backgrounds\ntap Background6\naudit shop-background-for-sale\n"
                             "tap SkinsTab\naudit shop-skins\n") } },
        { "out of hearts and coins in the menu", player(12, 0, 0),
            { play(kToMenu + "tap PlayButton\naudit out-of-hearts\ntap BuyHeart\naudit not-enough-coins-for-a-heart\ntap CloseMoneyPanel\n"
                             "tap Get15MinHeartVideo\nwait 1\naudit placard-rewarded\nwait 6\naudit placard-rewarded-done\n"
                             "tap RewardedPlacardClose\nwait 1\naudit free-hearts-wait\ntap CloseNoMoreHearts\ntap ShopTab\n"
                             "tap Background6\ntap BuyBackground\naudit shop-not-enough-coins\ntap NotEnoughCoinsOK\n") } },
        { "hearts coming back", player(12, 0, 0),
            { play(kToMenu + "clock 7300\nwait 2\naudit hearts-back\n") } },
        { "the daily reward", player(12, 500, 5, [](engine::KeyValueStore& s) { s.deleteKey("DailyRewardPopUp"); }),
            { play(kToMenu + "audit daily-pop-up\ntap OpenDailyReward\naudit daily-ready\ntap ClaimButton\naudit daily-claimed\n"
                             "tap CloseClaimPanel\naudit daily-after-claim\ntap CloseDailyReward\n") } },
        { "the gift", player(12),
            { play(kToMenu + "clock 262000\nwait 2\naudit gift\n") } },
        { "a race won", player(7, 500, 5, [](engine::KeyValueStore& s) { s.setInt("EventPopUpShowed", 0); }),
            { play(kToMenu + "audit race-intro\ntap RaceIntroOK\ntap RaceButton\nwait 1.5\naudit race-running\ntap RaceInfo\naudit race-info\n"
                             "wait 3.5\ntap CloseRaceBoard\n"),
                act(winLevels(15)),
                play("until-scene MainMenu\nframes 30\ntap RaceButton\nwait 1.5\naudit race-won\ntap TakePrize\naudit race-prize-taken\n"
                     "tap CloseRaceBoard\ntap RaceButton\nwait 1.5\naudit race-paused\n") } },
        // The race's clock runs out while the menu is open: an opponent is at the finish, or nobody is.
        { "a race lost", player(7, 500, 5, [](engine::KeyValueStore& s) { s.setInt("EventPopUpShowed", 0); }),
            { play(kToMenu + "tap RaceIntroOK\nwait 2\nclock 1300\nwait 2\ntap RaceButton\nwait 1.5\naudit race-lost\n") } },
        { "a race run out of time", player(7, 500, 5, [](engine::KeyValueStore& s) { s.setInt("EventPopUpShowed", 0); }),
            { play(kToMenu + "tap RaceIntroOK\nwait 2\nclock 1300\nwait 2\ntap RaceButton\nwait 1.5\naudit race-time-up\n") }, false, {}, 2 },
        { "the offers", player(8, 500, 5, [](engine::KeyValueStore& s) { s.setInt("OfferInGame1", 0); s.setInt("OfferInGame3", 0); }),
            { play(kToLevel + "autoplay\nwait 1.5\ntap NextLevelButton\nuntil-scene MainGamePlay\nwait 1.5\naudit offer-background\n") } },
        { "a booster offer", player(19, 500, 5, [](engine::KeyValueStore& s) { s.setInt("OfferInGame3", 0); }),
            { play(kToLevel + "audit offer-booster\n") } },
        { "a skin offer", player(31, 500, 5, [](engine::KeyValueStore& s) { s.setInt("OfferInGame5", 0); }),
            { play(kToLevel + "audit offer-skin\n") } },
        { "the booster tutorials", player(6),
            { play(kToLevel + "audit tutorial-punch\n") } },
        { "the key tutorial", player(11, 500, 5, [](engine::KeyValueStore& s) { s.setInt("MiniTutorial", 1); }),
            { play(kToLevel + "audit tutorial-key\n") } },
        { "the timer tutorial", player(16, 500, 5, [](engine::KeyValueStore& s) { s.setInt("MiniTutorial", 2); }),
            { play(kToLevel + "audit tutorial-timer\n") } },
        { "the energy news", player(21, 500, 5, [](engine::KeyValueStore& s) { s.setInt("EnergyEventShowed", 0); }),
            { play(kToMenu + "audit energy-news\n") } },
        { "the mode intro", player(30, 500, 5, [](engine::KeyValueStore& s) { s.setInt("ModeSelective", 0); }),
            { play(kToMenu + "audit mode-intro\n") } },
        { "an interstitial after a win", player(12),
            { play(kToLevel + "wait 45\nautoplay\nwait 1.5\ntap NextLevelButton\nwait 1\naudit placard-interstitial\nwait 3.5\n"
                              "audit placard-interstitial-done\n") } },
        { "no video to show", player(12), { play(kToLevel + "tap PlusOnAD_Button\nwait 1\naudit no-video\n") }, false, sdk::AdsMode::NoFill },
        { "the debug panel", player(12),
            { play(kToMenu + "tap DebugButton\naudit debug-panel-menu\ntap CloseDebugPanel\ntap PlayButton\nuntil-scene MainGamePlay\nwait 1.5\n"
                             "tap DebugButton\naudit debug-panel-level\n") },
            true },
    };
}

// Problems count as faults too: two faults in the reports and one stopped tour print as 3 faults.
// The number of states is the number of audits, so a state audited twice counts twice.
std::string summaryOf(const std::vector<Audited>& audited, const std::vector<std::string>& problems)
{
    int controls = 0;
    int texts = 0;
    std::size_t faults = problems.size();
    for (const Audited& a : audited) {
        controls += a.report.controls;
        texts += a.report.texts;
        faults += a.report.faults.size();
    }
    return "screen audit: " + std::to_string(audited.size()) + " states, " + std::to_string(controls) + " controls, " + std::to_string(texts)
        + " texts, " + std::to_string(faults) + " faults";
}

void writeContactSheet(const frontend::ContactSheet& sheet, const std::string& path)
{
    frontend::FontAtlas font;
    font.load(frontend::Renderer::defaultFontPath());
    // Both are filled in by compose(), which decides the size of the sheet; the picture cannot be
    // written before that call.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels = sheet.compose(font, width, height);
    EXPECT_TRUE(frontend::writePng(path, width, height, pixels)) << path;
}

}

// Failures are collected while the tours run and reported at the end, so one broken screen does
// not hide the others and the summary line comes out before the details.
TEST(ScreenTour, EveryScreenAPlayerMeetsPassesTheAudit)
{
    Findings findings;
    const char* sheetPath = std::getenv("COILIX_CONTACT_SHEET");
    // A variable set to nothing counts as not set, here and for the two below. The 216 by 384
    // given to the sheet is a fifth of 1080 by 1920 each way, so the pictures keep their shape.
    if (sheetPath && *sheetPath)
        findings.sheet = std::make_unique<frontend::ContactSheet>(8, 216, 384);
    if (const char* dir = std::getenv("COILIX_SCREEN_DIR"); dir && *dir)
        findings.pictureDir = dir;
    std::vector<std::string> problems;
    const char* only = std::getenv("COILIX_TOURS");
    const bool all = !only || !*only;
    // The list returned by tours() lives until the loop ends, which is what keeps the Tour
    // reference inside each TourRun valid.
    for (const Tour& tour : tours()) {
        // A plain, case-sensitive search within the name: COILIX_TOURS=race runs "a race won", "a
        // race lost" and "a race run out of time".
        if (!all && std::string(tour.name).find(only) == std::string::npos)
            continue;
        // Lives for one round of the loop, so this game is shut down and its directory object
        // destroyed before the next tour starts.
        TourRun run(tour, findings);
        // The remaining tours still run. In a full run, the states this one did not get to are
        // also listed below as never reached.
        if (auto done = run.run(); !done)
            problems.push_back(std::string("tour \"") + tour.name + "\" stopped: " + done.error());
    }
    std::set<std::string> seen;
    for (const Audited& a : findings.audited)
        seen.insert(a.state);
    for (const std::string& state : kRequiredStates) {
        if (all && !seen.contains(state))
            problems.push_back("state \"" + state + "\" was never reached");
    }
    std::printf("%s\n", summaryOf(findings.audited, problems).c_str());
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    for (const Audited& a : findings.audited) {
        for (const frontend::AuditFault& fault : a.report.faults)
            ADD_FAILURE() << a.state << ": " << fault.line();
    }
    // Written after the failures are recorded and whether or not there are any, so the pictures
    // are there to look at when a screen fails. A sheet exists only if sheetPath was set, so the
    // path is not null here.
    if (findings.sheet)
        writeContactSheet(*findings.sheet, sheetPath);
}
