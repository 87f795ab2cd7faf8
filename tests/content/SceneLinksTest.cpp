// Scene links: each shipped scene builds with every row its components' tables require, and a required row
// left empty stops the scene with an error that names the scene, the object and the row.
#include "content/GameScenes.h"
#include "content/SceneLinks.h"
#include "content/SettingsPanel.h"
#include "content/ShopContent.h"
#include "game/economy/EnergySystem.h"
#include "game/economy/MoneySystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"
#include "game/menus/EnableSystem.h"
#include "game/row/SlotManager.h"
#include "game/springs/same_text.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Each pass makes its own log and world, so an error from one scene cannot be counted against the
// next. The player's level is stored before loadScene, so the scene is built with that progress
// already in place.
TEST(SceneLinks, EveryShippedSceneBuildsWithItsLinksSet)
{
    for (const char* scene : { content::kLoadingScene, content::kMainMenuScene, content::kMainGamePlayScene }) {
        SCOPED_TRACE(scene);
        engine::CapturingLog log;
        engine::World world;
        content::storePlayerAtLevel(world.store(), 7);
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        // A failed load is recorded without leaving the loop, so the remaining scenes are still
        // tried and shutdown is still reached.
        EXPECT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        engine::HeadlessRunner runner(world, 1.0f / 60.0f);
        // Two frames run before the log is read, so errors raised by the first updates count too,
        // not just those from the build.
        runner.step(2);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(world.find("SceneError"), nullptr);
        world.shutdown();
    }
}

// A scene with an arbiter and a timer that should point at each other; `linkTimerBack` decides whether the
// timer's required "gameManager" is given. The arbiter's other required rows are given, so that the timer's is
// the one missing.
struct Built {
    // Starts as an error, so a build callback that stops before finishScene reads as a failure,
    // not as a success.
    engine::Result<void> result { engine::Error { "not built" } };
    engine::Ref<GameManager> manager;
    engine::Ref<TimerSystem> timer;
};

// The arbiter's required rows but "timerSystem"; the row and the gems system it points at are made in an
// earlier build, so the scene under test holds no other component with rows of its own to give.
void giveTheArbitersPanels(engine::World& world, GameManager& manager)
{
    using Row = engine::Link<engine::GameObject> GameManager::*;
    for (Row row : { &GameManager::Win, &GameManager::Failed, &GameManager::FailedFirstTime, &GameManager::FailedSecondTime,
             &GameManager::MainFailPanel, &GameManager::GemsPanel, &GameManager::Money })
        engine::set(manager, row, world.createObject("Panel"));
    engine::set(manager, &GameManager::slotManager, world.findObjectOfType<SlotManager>());
    engine::set(manager, &GameManager::energySystem, world.findObjectOfType<EnergySystem>());
}

void buildEarlierScene(engine::World& world)
{
    world.build([&] {
        world.createObject("Row").addComponent<SlotManager>();
        world.createObject("GemsSystem").addComponent<EnergySystem>();
    });
}

Built buildTiny(engine::World& world, bool linkTimerBack)
{
    Built built;
    buildEarlierScene(world);
    world.build([&] {
        content::SceneLinks links(world, "TinyScene");
        auto& manager = world.createObject("GameManager").addComponent<GameManager>();
        auto& timer = world.createObject("Timer").addComponent<TimerSystem>();
        giveTheArbitersPanels(world, manager);
        engine::set(manager, &GameManager::timerSystem, timer);
        engine::set(timer, &TimerSystem::timerText, world.createObject("TimerText").addComponent<engine::UiText>());
        if (linkTimerBack)
            engine::set(timer, &TimerSystem::gameManager, manager);
        built.manager = manager;
        built.timer = timer;
        built.result = content::finishScene(links);
    });
    return built;
}

TEST(SceneLinks, AMissingLinkNamesTheSceneTheObjectAndTheTablesRowAndNothingWakesUp)
{
    engine::CapturingLog log;
    engine::World world;
    const Built built = buildTiny(world, false);
    ASSERT_FALSE(built.result.ok());
    const std::string expected = "Scene \"TinyScene\": object \"Timer\" (TimerSystem) has no \"gameManager\" set";
    EXPECT_EQ(built.result.error(), expected);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, expected));
    EXPECT_FALSE(built.timer->gameObject().activeSelf()) << "the broken scene's objects stay asleep";
    EXPECT_FALSE(built.manager->gameObject().activeSelf());
    engine::GameObject* shown = world.find("SceneErrorText");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getComponent<engine::UiText>()->text, expected);
    world.shutdown();
}

TEST(SceneLinks, EveryMissingRowIsListedInSceneAndTableOrderAndAWholeSceneIsLeftAlone)
{
    engine::World world;
    const Built whole = buildTiny(world, true);
    EXPECT_TRUE(whole.result.ok()) << whole.result.error();
    EXPECT_TRUE(whole.timer->gameObject().activeSelf());

    engine::World other;
    buildEarlierScene(other);
    content::SceneLinks links(other, "TinyScene");
    other.build([&] {
        auto& manager = other.createObject("GameManager").addComponent<GameManager>();
        giveTheArbitersPanels(other, manager);
        // Optional rows ("FX", a setting left at its default) are no error.
        engine::set(manager, &GameManager::slotManager, nullptr);
    });
    const auto checked = links.check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(),
        "Scene \"TinyScene\": object \"GameManager\" (GameManager) has no \"timerSystem\" set\n"
        "Scene \"TinyScene\": object \"GameManager\" (GameManager) has no \"slotManager\" set");
    world.shutdown();
    other.shutdown();
}

// Objects kept from an earlier scene are that scene's: the next scene's check leaves them alone.
TEST(SceneLinks, ObjectsMadeBeforeTheBuildAreNotThisScenes)
{
    engine::World world;
    world.build([&] { world.createObject("Kept").addComponent<TimerSystem>(); });
    content::SceneLinks links(world, "Next");
    world.build([&] { world.createObject("Label").addComponent<same_text>(); });
    const auto checked = links.check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), "Scene \"Next\": object \"Label\" (same_text) has no \"text\" set");
    world.shutdown();
}

// A component of two roles requires a row in one of them only: the menu's feature gates need the daily reward,
// the level's do not, and the level's need the restart control the menu has none of.
TEST(SceneLinks, ARoleRowIsRequiredInItsRoleOnly)
{
    struct Case {
        bool menu;
        const char* missing;
    };
    for (const Case c : { Case { true, "DailyReward" }, Case { false, "Restart" } }) {
        SCOPED_TRACE(c.missing);
        engine::World world;
        engine::GameObject& object = world.createObject("EnableSystem");
        auto& gates = object.addComponent<EnableSystem>();
        engine::set(gates, &EnableSystem::isMainMenu, c.menu);
        const auto missing = engine::missingLinks(gates);
        EXPECT_NE(std::find(missing.begin(), missing.end(), std::string_view(c.missing)), missing.end());
        const char* otherRole = c.menu ? "Restart" : "DailyReward";
        EXPECT_EQ(std::find(missing.begin(), missing.end(), std::string_view(otherRole)), missing.end());
        world.shutdown();
    }
}

// A price is a setting the scene must give: left at its default, it is missing like a link.
TEST(SceneLinks, ARequiredSettingMustBeGivenWhateverItsValue)
{
    engine::World world;
    auto& shop = world.createObject("BuyGamePlaySystem").addComponent<BuyGamePlaySystem>();
    auto missing = engine::missingLinks(shop);
    EXPECT_NE(std::find(missing.begin(), missing.end(), std::string_view("continuePrice")), missing.end());
    engine::set(shop, &BuyGamePlaySystem::continuePrice, 0.0f);
    missing = engine::missingLinks(shop);
    EXPECT_EQ(std::find(missing.begin(), missing.end(), std::string_view("continuePrice")), missing.end()) << "given, even as 0";
    world.shutdown();
}

// The balance on the not-enough-coins card repeats the top bar's counter; a menu built without that counter
// is wired wrong and says so instead of showing an empty balance.
TEST(SceneLinks, TheCardsBalanceNeedsTheCounterItRepeats)
{
    engine::World world;
    content::SceneLinks links(world, "TinyMenu");
    world.build([&] {
        auto& canvas = world.createObject("Canvas");
        auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
        content::addBalance(world, content::buildPopup(world, canvas, "NotEnoughCoins", "Not enough coins", ""), money);
    });
    const auto checked = links.check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), "Scene \"TinyMenu\": object \"CoinsOwned\" (same_text) has no \"text\" set");
    world.shutdown();
}

}
