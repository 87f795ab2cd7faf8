// The small level and mode components: the debug level input, the mode choice, the menu's level map with
// its hard-level badges, and the level banner.
#include "game/level/Cheats.h"
#include "game/level/DisplayTextTXT.h"
#include "game/menus/LevelSystem.h"
#include "game/menus/ModeSystem.h"
#include "game/level/ModeSystemInside.h"
#include "game/menus/hardLevelSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own world with a registered Menu scene that merely counts its loads, a log
// that captures messages, and a runner with a fixed frame of a sixtieth of a second. The tests put
// MyLevel or Mode into the store before they build a component, because the component reads them
// as it starts. Several results are there as soon as build returns, while scene loads and the
// hard-level badges need frames.
class MenuComponents : public ::testing::Test {
protected:
    MenuComponents()
        : runner(world, 1.0f / 60.0f)
    {
        world.scenes().registerScene("Menu", [this](engine::World&) { ++menuLoads; });
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is reported with EXPECT.
        EXPECT_TRUE(testing_support::succeeded(world.loadScene("Menu")));
        runner.step();
        // The fixture's own load has been counted by now. Clearing it lets a test expect exactly
        // the loads it caused.
        menuLoads = 0;
    }

    // Called from inside the build callbacks. The label belongs to the object in the world, so the
    // reference is good only while that scene lives.
    engine::UiText& text(const char* name, std::string value = {})
    {
        auto& label = world.createObject(name).addComponent<engine::UiText>();
        label.text = std::move(value);
        return label;
    }

    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
    int menuLoads { 0 };
};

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

TEST_F(MenuComponents, DebugLevelInput)
{
    // Whole numbers from 1 to 100 are taken, store the level and reload the menu. Numbers outside
    // that range, such as 0, 101 and -3, show the panel without a warning. Text that is not
    // entirely a number, such as 12a or nothing at all, gives the warning without the panel.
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
            cheats->tmpInputField = text("Input", c.input);
            auto& wrong = world.createObject("WrongLevel");
            wrong.setActive(false);
            cheats->wronglvl = wrong;
        });
        // Cleared after the build, so messages and loads from setting up the round are not
        // counted.
        log.clear();
        menuLoads = 0;
        // Copied out first, because a successful reload removes the Cheats component and its
        // fields can no longer be read.
        auto wrong = cheats->wronglvl;
        cheats->LoadThisLevel();
        // The load asked for by LoadThisLevel is carried out within this frame, so the counter is
        // read after it.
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

TEST_F(MenuComponents, ModeChoiceShowsOnlyTheChosenMode)
{
    ModeSystem* modes = nullptr;
    world.build([&] {
        modes = &world.createObject("Modes").addComponent<ModeSystem>();
        modes->mode1 = world.createObject("Normal");
        modes->mode2 = world.createObject("Pro");
        modes->mode3 = world.createObject("Expert");
    });
    // Never chosen: shown as normal.
    EXPECT_TRUE(modes->mode1->activeSelf());
    // No frame has run since build, so the stored mode is already applied while the component is
    // being set up.
    EXPECT_FALSE(modes->mode2->activeSelf());
    EXPECT_FALSE(modes->mode3->activeSelf());
    // Selecting a mode both stores it and switches the objects at once, again without a frame in
    // between.
    EXPECT_TRUE(testing_support::succeeded(modes->callOperation("SelectMode expert")));
    EXPECT_EQ(world.store().getText("Mode"), "expert");
    EXPECT_FALSE(modes->mode1->activeSelf());
    EXPECT_TRUE(modes->mode3->activeSelf());
}

TEST_F(MenuComponents, GameplayModeIndicatorFromLevelThirty)
{
    // The stored mode is the same in both rounds, which leaves the level as the one thing that can
    // change the result.
    world.store().setText("Mode", "pro");
    for (int level : { 29, 30 }) {
        world.store().setInt("MyLevel", level);
        ModeSystemInside* inside = nullptr;
        world.build([&] {
            auto& object = world.createObject("ModeInside");
            inside = &object.addComponent<ModeSystemInside>();
            for (auto* field : { &inside->mode1, &inside->mode2, &inside->mode3 }) {
                auto& mark = world.createObject("Mark");
                // Starts hidden, so level 29 is checked to leave the marks alone and level 30 to
                // switch on the second.
                mark.setActive(false);
                *field = mark;
            }
        });
        EXPECT_FALSE(inside->mode1->activeSelf());
        EXPECT_EQ(inside->mode2->activeSelf(), level == 30);
        EXPECT_FALSE(inside->mode3->activeSelf());
    }
}

TEST_F(MenuComponents, LevelMapLabelsAndHardBadges)
{
    world.store().setInt("MyLevel", 20);
    LevelSystem* map = nullptr;
    hardLevelSystem* hard = nullptr;
    world.build([&] {
        // No reference is kept or wired: the badges are expected beneath the object of this name,
        // so the name must match.
        world.createObject("RedHardLevelsplace");
        map = &world.createObject("LevelSystem").addComponent<LevelSystem>();
        engine::Ref<engine::UiText>* labels[] = { &map->text1, &map->text2, &map->text3, &map->text4, &map->text5,
            &map->text6, &map->text7, &map->text8, &map->text9, &map->text10 };
        hard = &world.createObject("HardLevels").addComponent<hardLevelSystem>();
        for (int i = 0; i < 10; ++i) {
            auto& cell = world.createObject("Cell");
            // The height is the cell's index, which makes a badge's position tell which cell it
            // was placed on.
            cell.transform().setPosition({ 0, static_cast<float>(i), 0 });
            auto& label = world.createObject("Number", cell).addComponent<engine::UiText>();
            *labels[i] = label;
            hard->texts.emplace_back(label);
        }
        hard->levelSystem = *map;
        // The template builds an empty object, and its copies are recognised below by the name
        // Badge(Clone).
        hard->HardLevelObj = engine::Template { "Badge", [](engine::GameObject&) { } };
        hard->MainBlur = world.createObject("MainBlur");
    });
    EXPECT_EQ(map->Level, 20);
    EXPECT_EQ(map->text1->text, "20");
    // The ten labels count up from the current level, so the last one is 20 + 9 = 29.
    EXPECT_EQ(map->text10->text, "29");
    // Several frames are run so that badges placed again in a later frame would show up as extra
    // heights.
    runner.step(3);
    std::vector<float> badgeHeights;
    world.visitAll([&](engine::GameObject& o) {
        if (o.name() == "Badge(Clone)") {
            EXPECT_EQ(o.transform().parent()->gameObject().name(), "RedHardLevelsplace");
            badgeHeights.push_back(o.transform().position().y);
        }
    });
    EXPECT_EQ(badgeHeights, (std::vector<float> { 0, 5 })); // the cells of 20 and 25, once
    EXPECT_FALSE(hard->MainBlur->activeSelf());
    EXPECT_TRUE(hard->once);
}

TEST_F(MenuComponents, SceneLoadByNameRefusesAnEmptyName)
{
    LevelSystem* map = nullptr;
    world.build([&] { map = &world.createObject("LevelSystem").addComponent<LevelSystem>(); });
    // An empty name is logged as an error and loads nothing, while the same call with a registered
    // name loads once.
    map->LoadLoadingScene("");
    runner.step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Scene name is invalid!"));
    EXPECT_EQ(menuLoads, 0);
    map->LoadLoadingScene("Menu");
    runner.step();
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(MenuComponents, LevelBannerIsEmptyForTheFirstFourLevels)
{
    // Levels 4 and 5 are the two sides of the limit at which the banner begins to show text.
    const std::pair<int, const char*> cases[] = { { 1, "" }, { 4, "" }, { 5, "Level 5" }, { 120, "Level 120" } };
    for (auto [level, expected] : cases) {
        world.store().setInt("MyLevel", level);
        DisplayTextTXT* banner = nullptr;
        world.build([&] {
            banner = &world.createObject("Banner").addComponent<DisplayTextTXT>();
            // The label starts with text of its own, so an empty result proves that the banner
            // cleared it.
            banner->text = text("BannerText", "placeholder");
        });
        EXPECT_EQ(banner->text->text, expected) << level;
    }
}

}
