// The features that open with the player's level, in both scenes: one table of levels with what shows and
// what is stored, and the one-time pop-ups on a second visit.
#include "game/menus/EnableSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every object EnableSystem can switch, by its field name.
const std::vector<std::pair<const char*, engine::Ref<engine::GameObject> EnableSystem::*>> kObjects {
    { "SettingsG", &EnableSystem::SettingsG },
    { "Restart", &EnableSystem::Restart },
    { "MirelBook", &EnableSystem::MirelBook },
    { "MirelBook_Tutorial", &EnableSystem::MirelBook_Tutorial },
    { "DailyReward", &EnableSystem::DailyReward },
    { "ButtonDailyReward", &EnableSystem::ButtonDailyReward },
    { "Event1", &EnableSystem::Event1 },
    { "ButtonToEvent1", &EnableSystem::ButtonToEvent1 },
    { "Event2", &EnableSystem::Event2 },
    { "Event2Message", &EnableSystem::Event2Message },
    { "ModeTutorialText", &EnableSystem::ModeTutorialText },
    { "ModeTutorialButton", &EnableSystem::ModeTutorialButton },
    { "ButtonAddPlusOne", &EnableSystem::ButtonAddPlusOne },
    { "ButtonHome", &EnableSystem::ButtonHome },
};

// The test of the level table looks up each of these keys in every case, so a flag written too
// early fails just like one that is missing.
const std::vector<const char*> kKeys { "Tutorial_mirel", "EventPopUpShowed", "whenEventStarted", "Event2isLive", "ModeSelective" };

// One row of the table: a level and a scene, with the exact set of visible objects. The sets are
// compared whole, so an extra object fails as well as a missing one.
struct GateCase {
    int level;
    bool menu;
    std::set<std::string> shown;
    std::map<std::string, int> stored; // keys of kKeys not listed stay unset
};

// One scene start on its own World: every object hidden, the gate component wired to them; the first
// frame runs it.
struct Scene {
    // The store is shared and outlives the scene, so two scenes on one store act as two visits by
    // the same player.
    explicit Scene(std::shared_ptr<engine::KeyValueStore> shared)
        : world(engine::WorldSettings { .store = std::move(shared) })
        , runner(world)
    {
    }

    // Must run before shown(), since gates is null until then. The startRace callback captures
    // this scene, so the Scene has to stay in place while its world runs.
    EnableSystem& enter(bool menu)
    {
        world.build([&] {
            auto& object = world.createObject("EnableSystem");
            gates = &object.addComponent<EnableSystem>();
            gates->isMainMenu = menu;
            // Records the level instead of starting a race. The value stays 0 when the gate never
            // calls it.
            gates->startRace = [this](int level) { raceStartedAt = level; };
            for (const auto& [name, field] : kObjects) {
                auto& target = world.createObject(name);
                // Hidden beforehand, so whatever is visible after the frame was switched on by the
                // gate component.
                target.setActive(false);
                gates->*field = target;
            }
        });
        runner.step();
        return *gates;
    }

    // Collects the field names of the active objects by walking kObjects, which ties the names in
    // the expected sets to the fields of the component.
    std::set<std::string> shown() const
    {
        std::set<std::string> names;
        for (const auto& [name, field] : kObjects) {
            if ((gates->*field)->activeSelf())
                names.insert(name);
        }
        return names;
    }

    // Declared before the runner because the runner is constructed from it, and members are
    // initialised in declaration order.
    engine::World world;
    engine::HeadlessRunner runner;
    EnableSystem* gates { nullptr };
    int raceStartedAt { 0 };
};

// Makes a store holding nothing but the level, which is a player who has seen none of the pop-ups
// yet.
std::shared_ptr<engine::KeyValueStore> storeAtLevel(int level)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    store->setInt("MyLevel", level);
    return store;
}

TEST(LevelGates, EachLevelOpensItsFeaturesAndStoresItsFlags)
{
    // The rows sit on the steps between levels. Level 5 opens nothing and level 6 opens the first
    // group; the race objects show in the menu at 7 and are gone at 10. Event2Message shows at 21
    // but not at 30, where Event2 itself remains. The gameplay rows store no event or mode flags,
    // even at 30.
    const GateCase cases[] = {
        { 5, true, {}, {} },
        { 5, false, {}, {} },
        { 6, true, { "SettingsG", "Restart", "DailyReward", "ButtonDailyReward" }, {} },
        { 6, false, { "SettingsG", "Restart", "ButtonAddPlusOne", "ButtonHome" }, {} },
        { 7, true, { "SettingsG", "Restart", "DailyReward", "ButtonDailyReward", "Event1", "ButtonToEvent1" },
            { { "EventPopUpShowed", 1 }, { "whenEventStarted", 7 } } },
        { 7, false, { "SettingsG", "Restart", "ButtonAddPlusOne", "ButtonHome" }, {} },
        { 10, true, { "SettingsG", "Restart", "MirelBook", "MirelBook_Tutorial", "DailyReward", "ButtonDailyReward" },
            { { "Tutorial_mirel", 1 } } },
        { 10, false, { "SettingsG", "Restart", "MirelBook", "MirelBook_Tutorial", "ButtonAddPlusOne", "ButtonHome" },
            { { "Tutorial_mirel", 1 } } },
        { 21, true,
            { "SettingsG", "Restart", "MirelBook", "MirelBook_Tutorial", "DailyReward", "ButtonDailyReward", "Event2",
                "Event2Message" },
            { { "Tutorial_mirel", 1 }, { "Event2isLive", 1 } } },
        { 30, true,
            { "SettingsG", "Restart", "MirelBook", "MirelBook_Tutorial", "DailyReward", "ButtonDailyReward", "Event2",
                "ModeTutorialText", "ModeTutorialButton" },
            { { "Tutorial_mirel", 1 }, { "Event2isLive", 1 }, { "ModeSelective", 1 } } },
        { 30, false, { "SettingsG", "Restart", "MirelBook", "MirelBook_Tutorial", "ButtonAddPlusOne", "ButtonHome" },
            { { "Tutorial_mirel", 1 } } },
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.menu ? " menu" : " gameplay"));
        // A new store for each row keeps the flags written at one level from changing the result
        // of the next.
        auto store = storeAtLevel(c.level);
        Scene scene(store);
        scene.enter(c.menu);
        EXPECT_EQ(scene.shown(), c.shown);
        for (const char* key : kKeys) {
            auto expected = c.stored.find(key);
            if (expected == c.stored.end())
                EXPECT_FALSE(store->hasKey(key)) << key;
            else
                EXPECT_EQ(store->getInt(key), expected->second) << key;
        }
        // The race must start with the current level exactly when whenEventStarted is expected: 7
        // for the menu row of level 7, and 0 for the other rows.
        EXPECT_EQ(scene.raceStartedAt, c.stored.contains("whenEventStarted") ? c.level : 0);
    }
}

TEST(LevelGates, OneTimePopUpsStayClosedOnTheNextVisit)
{
    // These are the levels at which the race introduction, the book tutorial and the mode text
    // appear in the table above.
    for (int level : { 7, 10, 30 }) {
        SCOPED_TRACE(level);
        auto store = storeAtLevel(level);
        // The first visit is a temporary that is gone after this statement, so its stored flags
        // are what the second visit inherits.
        Scene(store).enter(true);
        Scene next(store);
        next.enter(true);
        // A second menu visit at level 7 must not start the race again.
        EXPECT_EQ(next.raceStartedAt, 0);
        std::set<std::string> again = next.shown();
        EXPECT_FALSE(again.contains("Event1"));
        EXPECT_FALSE(again.contains("MirelBook_Tutorial"));
        EXPECT_FALSE(again.contains("ModeTutorialText"));
        // The ways back stay: the race board button after the introduction, the book, the mode choice.
        EXPECT_EQ(again.contains("ButtonToEvent1"), level == 7);
        // True for 10 and 30 and false for 7: the book itself stays although its tutorial does not
        // return.
        EXPECT_EQ(again.contains("MirelBook"), level >= 10);
        EXPECT_EQ(again.contains("ModeTutorialButton"), level == 30);
    }
}

TEST(LevelGates, ARaceIntroductionWithoutABoardStillShowsOnce)
{
    engine::World world(engine::WorldSettings { .store = storeAtLevel(7) });
    engine::HeadlessRunner runner(world);
    EnableSystem* gates = nullptr;
    world.build([&] {
        // Only Event1 gets wired. The race button and the startRace callback are left as the
        // component made them, so the gate has to cope with their absence.
        gates = &world.createObject("EnableSystem").addComponent<EnableSystem>();
        gates->isMainMenu = true;
        auto& intro = world.createObject("Event1");
        intro.setActive(false);
        gates->Event1 = intro;
    });
    runner.step();
    EXPECT_TRUE(gates->Event1->activeSelf());
    EXPECT_EQ(world.store().getInt("EventPopUpShowed"), 1);
    // The pop-up counts as seen, but without a race to start no starting level is stored.
    EXPECT_FALSE(world.store().hasKey("whenEventStarted"));
}

}
