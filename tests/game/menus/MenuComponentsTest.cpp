// The small level and mode components in the shipped scenes: the mode choice of the menu and the level's mode
// indicator, the menu's level map with its hard-level badges and its veil, the scene load by name, the level
// banner, and the debug level input.
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "game/level/Cheats.h"
#include "game/level/DisplayTextTXT.h"
#include "game/menus/LevelSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextEditing.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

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

// DisplayTextTXT writes its label once it wakes: "Level N", nothing in the tutorial stretch of levels 1 to 4.
TEST(MenuComponents, DisplayTextLeavesTheFirstFourLevelsUnlabelled)
{
    const std::pair<int, const char*> cases[] = { { 1, "" }, { 4, "" }, { 5, "Level 5" }, { 120, "Level 120" } };
    for (auto [level, expected] : cases) {
        SCOPED_TRACE(level);
        engine::World world;
        engine::HeadlessRunner runner(world);
        world.store().setInt("MyLevel", level);
        engine::UiText* text = nullptr;
        world.build([&] {
            auto& object = world.createObject("Label");
            text = &object.addComponent<engine::UiText>();
            text->text = "unwritten";
            engine::set(object.addComponent<DisplayTextTXT>(), &DisplayTextTXT::text, *text);
        });
        runner.step();
        EXPECT_EQ(text->text, expected);
    }
}

// The level's one label is under the timer; no second one on the board's rim.
TEST(MenuComponents, ALevelIsNamedOnce)
{
    testsupport::ShippedGame game;
    start(game, 12, content::kMainGamePlayScene);
    int named = 0;
    game.world().visitActive([&](engine::GameObject& object) {
        if (const auto* text = object.getComponent<engine::UiText>(); text && text->text == "Level 12")
            ++named;
        return true;
    });
    EXPECT_EQ(named, 1);
}

// Types into the text input as a player would: a tap through the pick gives it the focus, then the keys
// erase what it holds and type the text, through the World's input.
void typeInto(testsupport::ShippedGame& game, const std::string& name, const std::string& text)
{
    game.tap(name);
    engine::GameObject* object = game.find(name);
    ASSERT_NE(object, nullptr);
    auto* input = object->getComponent<engine::UiTextInput>();
    ASSERT_NE(input, nullptr) << name << " is no text input";
    ASSERT_TRUE(input->focused());
    for (std::size_t i = engine::characterCount(input->text()); i > 0; --i)
        game.world().input().pushEraseBack();
    game.world().input().pushText(text);
    game.step();
}

// One input with its outcome. A storedLevel of 7 means that the input was refused, since each
// round starts from 7.
struct CheatCase {
    const char* input;
    int storedLevel;
    bool reloaded;
    bool wrongShown;
    // The warning for input that is not a number; empty when there is none.
    const char* warning;
};

TEST(MenuComponents, DebugLevelInput)
{
    const CheatCase cases[] = {
        { "12", 12, true, false, "" },
        { "1", 1, true, false, "" },
        { "300", 300, true, false, "" }, // the last shipped level
        { "0", 7, false, true, "" },
        { "301", 7, false, true, "" },
        { "-3", 7, false, true, "" },
        { "abc", 7, false, false, "Invalid level input: \"abc\" is not a whole number" },
        { "12a", 7, false, false, "Invalid level input: \"12a\" is not a whole number" },
        { "", 7, false, false, "Invalid level input: \"\" is not a whole number" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        testsupport::ShippedGame game;
        game.developerRun = true;
        start(game, 7, content::kMainGamePlayScene);
        game.tap("DebugButton");
        ASSERT_TRUE(game.shown("DebugPanel"));
        typeInto(game, "DebugLevelInput", c.input);
        game.log.clear();
        const std::size_t loads = game.world().scenes().loadedCount();
        game.tap("LoadLevelButton");
        EXPECT_EQ(game.store().getInt("MyLevel"), c.storedLevel);
        EXPECT_EQ(game.world().scenes().loadedCount(), loads + (c.reloaded ? 1 : 0));
        EXPECT_EQ(game.world().activeScene(), content::kMainGamePlayScene);
        // A reload takes the panel away with the rest of the scene.
        EXPECT_EQ(game.shown("DebugPanel"), !c.reloaded);
        EXPECT_EQ(game.shown("DebugPanel/Card/Body/WrongLevel"), c.wrongShown);
        if (*c.warning)
            EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, c.warning));
        else
            EXPECT_EQ(game.log.count(engine::LogLevel::Warning), 0u);
    }
}

TEST(MenuComponents, DebugPanelInTheMenuReloadsItsMapAndIsNoPlayersPanel)
{
    testsupport::ShippedGame game;
    game.developerRun = true;
    start(game, 7, content::kMainMenuScene);
    game.tap("DebugButton");
    typeInto(game, "DebugLevelInput", "350");
    game.tap("LoadLevelButton");
    ASSERT_TRUE(game.shown("DebugPanel/Card/Body/WrongLevel"));
    typeInto(game, "DebugLevelInput", "30");
    EXPECT_FALSE(game.shown("DebugPanel/Card/Body/WrongLevel")) << "the next edit takes the message away";
    game.tap("LoadLevelButton");
    game.step();
    EXPECT_EQ(game.world().activeScene(), content::kMainMenuScene);
    EXPECT_EQ(game.store().getInt("MyLevel"), 30);
    engine::GameObject* first = game.find("LevelMap/Level1/Number");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getComponent<engine::UiText>()->text, "30");

    game.close();
    game.developerRun = false;
    for (const char* scene : { content::kMainMenuScene, content::kMainGamePlayScene }) {
        game.open(scene);
        EXPECT_FALSE(game.shown("DebugButton")) << scene;
        bool cheats = false;
        game.world().visitAll([&](engine::GameObject& o) { cheats = cheats || o.getComponent<Cheats>(); });
        EXPECT_FALSE(cheats) << scene << ": no debug input anywhere, shown or hidden";
        game.close();
    }
}

}
