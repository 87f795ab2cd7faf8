// Scene links: each shipped scene builds with every link it must set, and a link left empty stops the scene
// with an error that names the scene, the object and the field.
#include "content/GameScenes.h"
#include "content/SceneLinks.h"
#include "content/SettingsPanel.h"
#include "content/ShopContent.h"
#include "game/economy/MoneySystem.h"
#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"
#include "game/row/SlotManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SceneLinks, EveryShippedSceneBuildsWithItsLinksSet)
{
    for (const char* scene : { content::kLoadingScene, content::kMainMenuScene, content::kMainGamePlayScene }) {
        SCOPED_TRACE(scene);
        engine::CapturingLog log;
        engine::World world;
        content::storePlayerAtLevel(world.store(), 7);
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        EXPECT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        engine::HeadlessRunner runner(world, 1.0f / 60.0f);
        runner.step(2);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(world.find("SceneError"), nullptr);
        world.shutdown();
    }
}

// A scene with an arbiter and a timer that should point at each other; `wire` decides which links are set.
struct Built {
    engine::Result<void> result { engine::Error { "not built" } };
    engine::Ref<GameManager> manager;
    engine::Ref<TimerSystem> timer;
};

Built buildTiny(engine::World& world, bool linkTimerBack)
{
    Built built;
    world.build([&] {
        const auto before = content::rootsOf(world);
        content::SceneLinks links("TinyScene");
        auto& manager = world.createObject("GameManager").addComponent<GameManager>();
        auto& timer = world.createObject("Timer").addComponent<TimerSystem>();
        manager.timerSystem = timer;
        if (linkTimerBack)
            timer.gameManager = manager;
        links.require(manager, "timerSystem", manager.timerSystem);
        links.require(timer, "gameManager", timer.gameManager);
        built.manager = manager;
        built.timer = timer;
        built.result = content::finishScene(world, links, before);
    });
    return built;
}

TEST(SceneLinks, AMissingLinkNamesTheSceneTheObjectAndTheFieldAndNothingWakesUp)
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

TEST(SceneLinks, EveryMissingLinkIsListedAndAWholeSceneIsLeftAlone)
{
    engine::World world;
    const Built whole = buildTiny(world, true);
    EXPECT_TRUE(whole.result.ok());
    EXPECT_TRUE(whole.timer->gameObject().activeSelf());

    engine::World other;
    content::SceneLinks links("TinyScene");
    other.build([&] {
        auto& manager = other.createObject("GameManager").addComponent<GameManager>();
        links.require(manager, "timerSystem", manager.timerSystem);
        links.require(manager, "slotManager", manager.slotManager);
    });
    const auto checked = links.check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(),
        "Scene \"TinyScene\": object \"GameManager\" (GameManager) has no \"timerSystem\" set\n"
        "Scene \"TinyScene\": object \"GameManager\" (GameManager) has no \"slotManager\" set");
    world.shutdown();
    other.shutdown();
}

// The balance on the not-enough-coins card repeats the top bar's counter; a menu built without that counter
// is wired wrong and says so instead of showing an empty balance.
TEST(SceneLinks, TheCardsBalanceNeedsTheCounterItRepeats)
{
    engine::World world;
    content::SceneLinks links("TinyMenu");
    world.build([&] {
        auto& canvas = world.createObject("Canvas");
        auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
        content::addBalance(world, content::buildPopup(world, canvas, "NotEnoughCoins", "Not enough coins", ""), money, links);
    });
    const auto checked = links.check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), "Scene \"TinyMenu\": object \"CoinsOwned\" (same_text) has no \"text\" set");
    world.shutdown();
}

}
