// The one game starts as an application does, on the saves it is given.
#include "app/Game.h"
#include "app/PlayerStore.h"

#include "support/ScratchDirectory.h"

#include "content/GameScenes.h"
#include "content/MainGamePlayScene.h"
#include "game/level/GamePlayLevels.h"
#include "game/state/FirstRunValues.h"

#include "sdk/mediation/MediationScript.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// All starts within one test share this directory, so a later start finds what an earlier one
// stored. Tests do not share it, as GoogleTest builds a new fixture for each.
class GameStart : public ::testing::Test {
protected:
    testsupport::ScratchDirectory saves;

    // A failed open is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the caller then gets a null store.
    std::shared_ptr<engine::KeyValueStore> openStore(bool fresh = false)
    {
        auto opened = app::openPlayerStore({ saves.path(), fresh });
        EXPECT_TRUE(opened) << opened.error();
        return opened ? opened->store : nullptr;
    }

    app::GameSetup setup(std::optional<int> startLevel = std::nullopt, bool fresh = false)
    {
        app::GameSetup s;
        s.store = openStore(fresh);
        s.gameData = COILIX_DATA_DIR;
        // Time starts at a fixed instant, 20000 days after the Unix epoch, so the outcome does not
        // hang on the day the test runs.
        s.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
        s.startLevel = startLevel;
        return s;
    }

    // Runs a game until it settles in a scene other than the loading one, then quits it.
    std::string settle(app::GameSetup s, int* levelOnBoard = nullptr)
    {
        // The game takes over the setup, and is destroyed when settle() returns, so the next start
        // in a test opens the saves with no earlier game alive.
        app::Game game(std::move(s));
        engine::HeadlessRunner runner(game.world());
        runner.step(120);
        // The name is copied out while the world is still running, ahead of the shutdown below.
        const std::string scene = game.world().activeScene();
        if (levelOnBoard) {
            // A scene without this object reports level 0, which no test here expects, so a
            // missing board shows up as a wrong level.
            engine::GameObject* levels = game.world().find("GamePlayLevels");
            *levelOnBoard = levels ? levels->getComponent<GamePlayLevels>()->LEVELS : 0;
        }
        EXPECT_TRUE(game.shutdown());
        return scene;
    }
};

TEST_F(GameStart, FirstStartPlaysLevelOneAndStoresTheFirstRunValuesLaterStartsOpenTheMenu)
{
    int level = 0;
    EXPECT_EQ(settle(setup(), &level), content::kMainGamePlayScene);
    EXPECT_EQ(level, 1);
    {
        // The inner scope closes this store before the second start opens the same file.
        engine::KeyValueStore stored(saves / "prefs.sqlite");
        EXPECT_EQ(stored.getInt("MyLevel"), FirstRunValues::MyLevel);
        EXPECT_EQ(stored.getFloat("Money"), FirstRunValues::Money);
        EXPECT_EQ(stored.getInt("Tickets"), FirstRunValues::Tickets);
        EXPECT_EQ(stored.getInt("Hearts"), 5);
    }
    EXPECT_EQ(settle(setup()), content::kMainMenuScene);
}

TEST_F(GameStart, StartLevelIsStoredOverTheFirstRunAndPlayedFromTheMenuStartToo)
{
    int level = 0;
    EXPECT_EQ(settle(setup(7), &level), content::kMainGamePlayScene);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs.sqlite").getFloat("Money"), FirstRunValues::Money);
    // These saves already exist, and without a start level such a start opens the menu, as the
    // test above shows. The given level has to win over that.
    EXPECT_EQ(settle(setup(23), &level), content::kMainGamePlayScene);
    EXPECT_EQ(level, 23);
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs.sqlite").getInt("MyLevel"), 23);
}

TEST_F(GameStart, FreshStartsAsANewPlayerAndKeepsTheOldSavesAside)
{
    EXPECT_EQ(settle(setup(31)), content::kMainGamePlayScene);
    int level = 0;
    EXPECT_EQ(settle(setup(std::nullopt, true), &level), content::kMainGamePlayScene);
    EXPECT_EQ(level, 1);
    // The first start stored level 31; the fresh start moved that file aside under number 1 rather
    // than deleting it.
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs-before-fresh-1.sqlite").getInt("MyLevel"), 31);
    EXPECT_EQ(settle(setup(std::nullopt, true)), content::kMainGamePlayScene);
    EXPECT_TRUE(std::filesystem::exists(saves / "prefs-before-fresh-2.sqlite"));
    // Starting afresh again and again keeps the newest three earlier saves, numbered on.
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(settle(setup(std::nullopt, true)), content::kMainGamePlayScene);
    // Two fresh starts above and three in the loop make five, numbered 1 to 5. Keeping the newest
    // three leaves 3, 4 and 5, so a file should exist exactly when n >= 3.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(std::filesystem::exists(saves / ("prefs-before-fresh-" + std::to_string(n) + ".sqlite")), n >= 3) << n;
}

// The device's report of the network is the mediation stand-in's, as scripted; each level event says whether
// the session was online.
TEST_F(GameStart, LevelEventsSayWhetherTheDeviceReportsTheInternetReachable)
{
    for (bool reachable : { true, false }) {
        SCOPED_TRACE(reachable ? "reachable" : "not reachable");
        // A fresh start in each pass puts the second pass back at level 1 too, instead of in the
        // menu, where no level would start.
        app::GameSetup s = setup(std::nullopt, true);
        auto script = sdk::readMediationScript(std::filesystem::path(COILIX_DATA_DIR) / "ads" / "mediation.json");
        ASSERT_TRUE(script) << script.error();
        script->reachable = reachable;
        s.ads = *script;
        // The log has to be capturing before the game runs. It lives for one pass, so the count
        // below covers a single run.
        engine::CapturingLog log;
        settle(std::move(s));
        const std::string expected = std::string("\"is_online_session\": \"") + (reachable ? "True" : "False") + "\"";
        int levelStarts = 0;
        for (const auto& line : log.lines()) {
            if (!line.text.starts_with("[event_inhouse] game_start_level ("))
                continue;
            ++levelStarts;
            EXPECT_NE(line.text.find(expected), std::string::npos) << line.text;
        }
        // The loop checks nothing if no line matches, so the count is what proves that the event
        // was logged, and logged once.
        EXPECT_EQ(levelStarts, 1);
    }
}

}
