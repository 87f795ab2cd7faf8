// The small level and mode components in the shipped scenes: the mode choice of the menu and the level's mode
// indicator, the menu's level map with its hard-level badges and its veil, the scene load by name, the level
// banner, and the debug level input.
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "game/level/Cheats.h"
#include "game/menus/LevelSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A player at `level` (and in `mode`, when given) on a fresh saves file, the game started into `scene`, with
// the menu's pop-ups closed as a player closes them.
void start(testsupport::ShippedGame& game, int level, const char* scene, std::optional<std::string> mode = std::nullopt)
{
    game.prepare([&](engine::KeyValueStore& store) {
        content::storePlayerAtLevel(store, level);
        if (mode)
            store.setText("Mode", *mode);
    });
    game.open(scene);
    if (std::string(scene) == content::kMainMenuScene)
        game.closeMenuPopUps();
    game.step();
}

const char* const kModeButtons[] = { "ModeNormal", "ModePro", "ModeExpert" };

// The mode buttons whose "chosen" mark shows.
std::set<std::string> chosenModes(testsupport::ShippedGame& game)
{
    std::set<std::string> chosen;
    for (const char* button : kModeButtons)
        if (game.shown(std::string(button) + "/Chosen"))
            chosen.insert(button);
    return chosen;
}

struct ModeChoiceCase {
    const char* name;
    std::optional<std::string> stored;
    const char* shownFirst;
    const char* tapped;
    const char* storedAfter;
};

TEST(MenuComponents, ModeChoiceShowsOnlyTheChosenMode)
{
    const ModeChoiceCase cases[] = {
        { "never chosen reads as normal", std::nullopt, "ModeNormal", "ModeExpert", "expert" },
        { "pro kept from before", "pro", "ModePro", "ModeNormal", "normal" },
        { "expert kept, chosen again", "expert", "ModeExpert", "ModeExpert", "expert" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ShippedGame game;
        start(game, 30, content::kMainMenuScene, c.stored);
        EXPECT_EQ(chosenModes(game), std::set<std::string> { c.shownFirst });
        game.tap(c.tapped);
        EXPECT_EQ(game.store().getText("Mode"), c.storedAfter);
        EXPECT_EQ(chosenModes(game), std::set<std::string> { c.tapped });
    }
}

struct IndicatorCase {
    int level;
    std::optional<std::string> mode;
    // The pill that shows; none below level 30.
    const char* shown;
};

TEST(MenuComponents, GameplayModeIndicatorFromLevelThirty)
{
    const IndicatorCase cases[] = {
        { 29, "pro", nullptr },
        { 30, "pro", "ModePRO" },
        { 30, "expert", "ModeEXPERT" },
        { 45, "normal", "ModeNORMAL" },
        // The level timer writes "normal" for a mode never chosen, and the level is played so.
        { 31, std::nullopt, "ModeNORMAL" },
        { 120, "expert", "ModeEXPERT" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode.value_or("(none)"));
        testsupport::ShippedGame game;
        start(game, c.level, content::kMainGamePlayScene, c.mode);
        std::set<std::string> shown;
        for (const char* pill : { "ModeNORMAL", "ModePRO", "ModeEXPERT" })
            if (game.shown(std::string("ModeSystemInside/") + pill))
                shown.insert(pill);
        EXPECT_EQ(shown, c.shown ? std::set<std::string> { c.shown } : std::set<std::string> {});
    }
}

struct MapCase {
    int level;
    // The map's nodes (1 to 10 from the current level) that carry a hard badge.
    std::set<int> badged;
    bool veiled;
};

TEST(MenuComponents, LevelMapLabelsAndHardBadges)
{
    const MapCase cases[] = {
        { 20, { 1, 6 }, false },
        { 21, { 5, 10 }, true },
        // Hard from level 10 on, but the veil lifts only from 20.
        { 15, { 1, 6 }, true },
        { 8, { 3, 8 }, true },
        { 1000, { 1, 6 }, false },
        { 1005, { 1, 6 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        testsupport::ShippedGame game;
        start(game, c.level, content::kMainMenuScene);
        engine::GameObject* map = game.find("LevelMap");
        ASSERT_NE(map, nullptr);
        for (int node = 1; node <= 10; ++node) {
            engine::GameObject* label = game.find("LevelMap/Level" + std::to_string(node) + "/Number");
            ASSERT_NE(label, nullptr) << node;
            EXPECT_EQ(label->getComponent<engine::UiText>()->text, std::to_string(c.level + node - 1)) << node;
        }
        std::set<int> badged;
        int badges = 0;
        game.world().visitAll([&](engine::GameObject& o) {
            if (o.name() != "HardBadge(Clone)")
                return;
            ++badges;
            EXPECT_EQ(o.transform().parent()->gameObject().name(), "RedHardLevelsplace");
            for (int node = 1; node <= 10; ++node) {
                const engine::GameObject* cell = game.find("LevelMap/Level" + std::to_string(node));
                if (glm::length(cell->transform().position() - o.transform().position()) < 1e-3f)
                    badged.insert(node);
            }
        });
        EXPECT_EQ(badged, c.badged);
        EXPECT_EQ(badges, static_cast<int>(c.badged.size())) << "once each, however many frames pass";
        game.runner().step(5);
        EXPECT_EQ(game.shown("LevelMap/MainBlur"), c.veiled);
    }
}

TEST(MenuComponents, SceneLoadByNameRefusesAnEmptyName)
{
    testsupport::ShippedGame game;
    start(game, 12, content::kMainMenuScene);
    auto* map = game.find("LevelMap")->getComponent<LevelSystem>();
    const std::size_t loads = game.world().scenes().loadedCount();
    map->LoadLoadingScene("");
    game.runner().step();
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Error, "Scene name is invalid!"));
    EXPECT_EQ(game.world().scenes().loadedCount(), loads);
    map->LoadLoadingScene(content::kLoadingScene);
    game.runner().step();
    EXPECT_EQ(game.world().scenes().loadedCount(), loads + 1);
    EXPECT_EQ(game.world().activeScene(), content::kLoadingScene);
}

TEST(MenuComponents, LevelBannerIsEmptyForTheFirstFourLevels)
{
    const std::pair<int, const char*> cases[] = { { 1, "" }, { 4, "" }, { 5, "Level 5" }, { 120, "Level 120" } };
    for (auto [level, expected] : cases) {
        SCOPED_TRACE(level);
        testsupport::ShippedGame game;
        start(game, level, content::kMainGamePlayScene);
        engine::GameObject* banner = game.find("LevelBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getComponent<engine::UiText>()->text, expected);
    }
}

struct CheatCase {
    const char* input;
    int storedLevel;
    bool reloaded;
    bool wrongShown;
    // The warning for input that is not a number; empty when there is none.
    const char* warning;
};

class DebugInput : public ::testing::Test {
protected:
    DebugInput()
        : runner(world, 1.0f / 60.0f)
    {
        world.scenes().registerScene("Menu", [this](engine::World&) { ++menuLoads; });
        EXPECT_TRUE(testing_support::succeeded(world.loadScene("Menu")));
        runner.step();
        menuLoads = 0;
    }

    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
    int menuLoads { 0 };
};

TEST_F(DebugInput, DebugLevelInput)
{
    const CheatCase cases[] = {
        { "12", 12, true, false, "" },
        { "1", 1, true, false, "" },
        { "100", 100, true, false, "" },
        { "0", 7, false, true, "" },
        { "101", 7, false, true, "" },
        { "-3", 7, false, true, "" },
        { "abc", 7, false, false, "Invalid level input: \"abc\" is not a whole number" },
        { "12a", 7, false, false, "Invalid level input: \"12a\" is not a whole number" },
        { "", 7, false, false, "Invalid level input: \"\" is not a whole number" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        world.store().setInt("MyLevel", 7);
        Cheats* cheats = nullptr;
        world.build([&] {
            cheats = &world.createObject("Cheats").addComponent<Cheats>();
            auto& input = world.createObject("Input").addComponent<engine::UiText>();
            input.text = c.input;
            cheats->tmpInputField = input;
            auto& wrong = world.createObject("WrongLevel");
            wrong.setActive(false);
            cheats->wronglvl = wrong;
        });
        log.clear();
        menuLoads = 0;
        auto wrong = cheats->wronglvl;
        cheats->LoadThisLevel();
        runner.step();
        EXPECT_EQ(world.store().getInt("MyLevel"), c.storedLevel);
        EXPECT_EQ(menuLoads, c.reloaded ? 1 : 0);
        // A reload takes the panel away with the rest of the scene.
        EXPECT_EQ(wrong && wrong->activeSelf(), c.wrongShown);
        if (*c.warning)
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        else
            EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
    }
}

}
