// The features that open with the player's level, in both shipped scenes: one table of levels with what
// shows and what is stored, the one-time pop-ups on a second visit, and the hint book's introduction kept for
// the level scene when the menu comes first.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/menus/EnableSystem.h"

#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What the level gates can show in each scene, by the scene's own object names.
const std::map<std::string, std::vector<const char*>> kGated {
    { content::kMainMenuScene,
        { "SettingsButton", "DailyRewardArea", "DailyRewardButton", "RaceIntro", "RaceButton", "EnergyLadder", "EnergyNews",
            "ModeIntro", "ModeChoice" } },
    { content::kMainGamePlayScene,
        { "SettingsButton", "RestartButton", "HintBookButton", "HintBookHand", "PlusOnAD_Button", "HomeButton" } },
};

// The test of the level table looks up each of these keys in every case, so a flag written too
// early fails just like one that is missing.
const std::vector<const char*> kKeys { "Tutorial_mirel", "EventPopUpShowed", "whenEventStarted", "Event2isLive", "ModeSelective" };

std::set<std::string> shownGated(testsupport::ShippedGame& game, const std::string& scene)
{
    std::set<std::string> names;
    for (const char* name : kGated.at(scene)) {
        if (game.shown(name))
            names.insert(name);
    }
    return names;
}

struct GateCase {
    int level;
    const char* scene;
    std::set<std::string> shown;
    std::map<std::string, int> stored; // keys of kKeys not listed stay unset
};

TEST(LevelGates, EachLevelOpensItsFeaturesAndStoresItsFlags)
{
    const char* menu = content::kMainMenuScene;
    const char* level = content::kMainGamePlayScene;
    const GateCase cases[] = {
        { 5, menu, {}, {} },
        { 5, level, {}, {} },
        { 6, menu, { "SettingsButton", "DailyRewardArea", "DailyRewardButton" }, {} },
        { 6, level, { "SettingsButton", "RestartButton", "PlusOnAD_Button", "HomeButton" }, {} },
        { 7, menu, { "SettingsButton", "DailyRewardArea", "DailyRewardButton", "RaceIntro", "RaceButton" },
            { { "EventPopUpShowed", 1 }, { "whenEventStarted", 7 } } },
        { 7, level, { "SettingsButton", "RestartButton", "PlusOnAD_Button", "HomeButton" }, {} },
        // The menu has no hint book: its introduction waits for the level scene.
        { 10, menu, { "SettingsButton", "DailyRewardArea", "DailyRewardButton" }, {} },
        { 10, level, { "SettingsButton", "RestartButton", "HintBookButton", "HintBookHand", "PlusOnAD_Button", "HomeButton" },
            { { "Tutorial_mirel", 1 } } },
        { 21, menu, { "SettingsButton", "DailyRewardArea", "DailyRewardButton", "EnergyLadder", "EnergyNews" }, { { "Event2isLive", 1 } } },
        { 30, menu, { "SettingsButton", "DailyRewardArea", "DailyRewardButton", "EnergyLadder", "ModeIntro", "ModeChoice" },
            { { "Event2isLive", 1 }, { "ModeSelective", 1 } } },
        { 30, level, { "SettingsButton", "RestartButton", "HintBookButton", "HintBookHand", "PlusOnAD_Button", "HomeButton" },
            { { "Tutorial_mirel", 1 } } },
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.scene);
        testsupport::ShippedGame game;
        game.prepareAtLevel(c.level);
        game.open(c.scene);
        EXPECT_EQ(shownGated(game, c.scene), c.shown);
        for (const char* key : kKeys) {
            auto expected = c.stored.find(key);
            if (expected == c.stored.end())
                EXPECT_FALSE(game.store().hasKey(key)) << key;
            else
                EXPECT_EQ(game.store().getInt(key), expected->second) << key;
        }
        EXPECT_EQ(game.store().hasKey("EventEndTime"), c.stored.contains("whenEventStarted")) << "the first race starts with its introduction";
    }
}

TEST(LevelGates, OneTimePopUpsStayClosedOnTheNextVisitAndTheirWaysBackStay)
{
    struct Case {
        int level;
        const char* scene;
        const char* popUp;
        const char* wayBack;
    };
    const Case cases[] = {
        { 7, content::kMainMenuScene, "RaceIntro", "RaceButton" },
        { 10, content::kMainGamePlayScene, "HintBookHand", "HintBookButton" },
        { 30, content::kMainMenuScene, "ModeIntro", "ModeChoice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        testsupport::ShippedGame game;
        game.prepareAtLevel(c.level);
        game.open(c.scene);
        ASSERT_TRUE(game.shown(c.popUp));
        const std::string raceEnds = game.store().getText("EventEndTime");
        game.restart();
        EXPECT_FALSE(game.shown(c.popUp));
        EXPECT_TRUE(game.shown(c.wayBack));
        EXPECT_EQ(game.store().getText("EventEndTime"), raceEnds) << "the race is not started again";
    }
}

TEST(LevelGates, TheHintBookIsIntroducedInTheLevelWhenTheMenuCameFirst)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(10);
    game.open(content::kMainMenuScene);
    game.closeMenuPopUps();
    game.tap("PlayButton");
    ASSERT_TRUE(game.reach(content::kMainGamePlayScene));
    EXPECT_TRUE(game.shown("HintBookHand"));
    EXPECT_EQ(game.store().getInt("Tutorial_mirel"), 1);
}

// Every shipped menu gives the gates a race to start; the placed gates, handed a level-7 player and no race,
// still show the introduction once and start nothing.
TEST(LevelGates, ARaceIntroductionWithoutARaceStillShowsOnce)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(6);
    game.open(content::kMainMenuScene);
    EnableSystem& gates = *game.placed<EnableSystem>("EnableSystem");
    engine::set(gates, &EnableSystem::startRace, nullptr);
    game.store().setInt("MyLevel", 7);
    gates.start();
    EXPECT_TRUE(game.shown("RaceIntro"));
    EXPECT_EQ(game.store().getInt("EventPopUpShowed"), 1);
    EXPECT_FALSE(game.store().hasKey("whenEventStarted"));
    EXPECT_FALSE(game.store().hasKey("EventEndTime"));
}

}
