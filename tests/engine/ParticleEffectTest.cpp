#include "engine/HeadlessRunner.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ParticleEffectTest, BurstLivesForItsLifetimeInFramesAndFalls)
{
    World world;
    HeadlessRunner runner(world, 0.125f);
    auto& object = world.createObject("Effect");
    object.transform().setPosition({ 1, 2, 3 });
    auto& effect = object.addComponent<ParticleEffect>();
    effect.count = 16;
    effect.speed = 2;
    effect.lifetime = 0.5f;
    effect.gravity = { 0, -8, 0 };
    runner.step();
    EXPECT_FALSE(effect.isPlaying());

    effect.play();
    ASSERT_EQ(effect.particles().size(), 16u);
    for (const Particle& p : effect.particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
    float meanVy = 0;
    for (const Particle& p : effect.particles())
        meanVy += p.velocity.y / 16;
    runner.step(3);
    ASSERT_TRUE(effect.isPlaying());
    float nowVy = 0;
    for (const Particle& p : effect.particles())
        nowVy += p.velocity.y / 16;
    EXPECT_NEAR(nowVy, meanVy - 8 * 0.375f, 1e-4f);
    EXPECT_NEAR(effect.alphaOf(effect.particles().front()), 0.25f, 1e-5f);
    // The fourth frame brings the age to 0.5 s, the lifetime.
    runner.step();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(effect.playCount(), 1u);
}

TEST(ParticleEffectTest, StopClearsAndPlayOnAwakeStartsABurst)
{
    World world;
    HeadlessRunner runner(world);
    auto& effect = world.createObject("Effect").addComponent<ParticleEffect>();
    effect.playOnAwake = true;
    runner.step();
    EXPECT_TRUE(effect.isPlaying());
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(effect.particles().empty());
}
