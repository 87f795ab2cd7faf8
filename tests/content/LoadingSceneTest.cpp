// The loading scene as a player sees it between two scenes: its mark turns in the picture's plane every frame
// the next scene takes to load, and goes with the loading scene when the next one is up.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/springs/Rotate.h"

#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The mark's ring opens towards the camera: its own y axis points at it (along -Z of the world).
glm::vec3 markAxis(engine::GameObject& mark)
{
    return mark.transform().rotation() * glm::vec3(0, 1, 0);
}

// Where the ring's own +X points, seen in the picture's plane, in degrees.
float markAngle(engine::GameObject& mark)
{
    glm::vec3 x = mark.transform().rotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

float turned(float from, float to)
{
    float step = to - from;
    while (step > 180)
        step -= 360;
    while (step < -180)
        step += 360;
    return step;
}

}

TEST(LoadingScene, TheMarkTurnsEveryFrameOfASlowLoadAndLeavesWithTheScene)
{
    struct Case {
        const char* name;
        int level;
        const char* next;
    };
    for (const Case& c : { Case { "first start", 0, content::kMainGamePlayScene }, Case { "returning player", 8, content::kMainMenuScene } }) {
        SCOPED_TRACE(c.name);
        testsupport::ShippedGame game;
        if (c.level > 0)
            game.prepareAtLevel(c.level);
        // A slow device: the next scene takes a second to load, long enough to see the mark at work.
        game.setBoot([](engine::World& world) { world.scenes().setBackgroundLoadFrames(60); });
        game.open(content::kLoadingScene);
        engine::GameObject* mark = game.find("LoadingMark");
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(game.placed<Rotate>("LoadingMark"), nullptr);
        engine::GameObject* ring = game.find("LoadingMark/LoadingRing");
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->getComponent<engine::MeshRenderer>()->isDrawn());
        glm::vec3 axis = markAxis(*mark);
        EXPECT_NEAR(axis.z, -1.0f, 1e-4f);

        float total = 0;
        for (int frame = 0; frame < 30; ++frame) {
            float before = markAngle(*mark);
            game.step();
            float step = turned(before, markAngle(*mark));
            EXPECT_NEAR(std::abs(step), 6.0f, 1e-2f) << "frame " << frame;
            total += step;
        }
        // One way round, a half turn in half a second, and still facing the camera.
        EXPECT_NEAR(std::abs(total), 180.0f, 0.5f);
        EXPECT_NEAR(markAxis(*mark).z, -1.0f, 1e-4f);
        EXPECT_EQ(game.world().activeScene(), content::kLoadingScene);

        ASSERT_TRUE(game.reach(c.next));
        EXPECT_FALSE(game.shown("LoadingMark"));
        EXPECT_EQ(game.log.count(engine::LogLevel::Error), 0u);
    }
}
