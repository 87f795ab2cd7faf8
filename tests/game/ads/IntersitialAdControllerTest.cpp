// The interstitial gate is its World's one: two games in one process (a test beside another, a tool) each keep
// their own gate through the shipped menu scene, and a game keeps its gate across loads.
#include "content/GameScenes.h"
#include "game/ads/IntersitialAdController.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<engine::World> menuWorld()
{
    auto world = std::make_unique<engine::World>();
    content::registerGameScenes(*world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    EXPECT_TRUE(testing_support::succeeded(world->loadScene(content::kMainMenuScene)));
    engine::HeadlessRunner(*world).step(2);
    return world;
}

TEST(InterstitialGate, TwoGamesInOneProcessKeepTheirOwnGate)
{
    engine::CapturingLog log;
    auto first = menuWorld();
    auto second = menuWorld();
    IntersitialAdController* firstGate = IntersitialAdController::Instance(*first);
    IntersitialAdController* secondGate = IntersitialAdController::Instance(*second);
    ASSERT_NE(firstGate, nullptr);
    ASSERT_NE(secondGate, nullptr) << "the first game's gate must not make the second's remove itself";
    EXPECT_NE(firstGate, secondGate);
    EXPECT_EQ(&secondGate->world(), second.get());
    EXPECT_NE(second->find("IntersitialAdController"), nullptr);

    first.reset();
    ASSERT_TRUE(testing_support::succeeded(second->loadScene(content::kMainMenuScene)));
    engine::HeadlessRunner(*second).step(2);
    EXPECT_EQ(IntersitialAdController::Instance(*second), secondGate) << "kept across the load, not made again";
    EXPECT_EQ(second->findObjectsOfType<IntersitialAdController>().size(), 1u);
}

}
