/*
 * Checks a particle effect's bursts, continuous shedding and colours by running a small world
 * frame by frame. Each test builds its own World and runner, adds an effect to an object, sets its
 * fields and then steps, so simulated time is the number of steps times the frame length. The
 * asserts read the effect's live particle list between steps, so frame lengths and lifetimes are
 * picked together to give ages that are easy to work out.
 */
#include "engine/HeadlessRunner.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Gravity changes each vertical speed by the same amount, so comparing means checks the fall
    // without tracking single particles.
    float meanVy = 0;
    for (const Particle& p : effect.particles())
        meanVy += p.velocity.y / 16;
    runner.step(3);
    ASSERT_TRUE(effect.isPlaying());
    float nowVy = 0;
    for (const Particle& p : effect.particles())
        nowVy += p.velocity.y / 16;
    // Three frames of 0.125 s make 0.375 s, so the mean must drop by 8 * 0.375 = 3.
    EXPECT_NEAR(nowVy, meanVy - 8 * 0.375f, 1e-4f);
    // Alpha fades with age: 1 - 0.375 / 0.5 = 0.25.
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

// A shedding effect on a moving object leaves a trail: particles at the places it passed, as many as the rate
// gives over their lifetime whatever the frame length, and none once the rate is 0.
TEST(ParticleEffectTest, RateShedsATrailBehindAMovingObjectAtAnyFrameLength)
{
    for (float frame : { 1.0f / 60.0f, 1.0f / 30.0f, 0.1f }) {
        SCOPED_TRACE(frame);
        World world;
        HeadlessRunner runner(world, frame);
        auto& object = world.createObject("Coin");
        auto& trail = object.addComponent<ParticleEffect>();
        trail.rate = 40;
        // Without speed or gravity a particle stays where it was shed, so positions record the
        // path; the 10 s lifetime keeps particles from expiring during the run.
        trail.speed = 0;
        trail.gravity = glm::vec3(0);
        trail.lifetime = 10;
        runner.step();
        // Leaves out whatever the first step shed, so the difference below covers exactly one
        // second.
        const std::size_t before = trail.particles().size();
        for (int i = 0; i < static_cast<int>(std::lround(1.0f / frame)); ++i) {
            object.transform().setPosition({ static_cast<float>(i) * frame * 5, 0, 0 });
            runner.step();
        }
        // At 1/60 s a frame owes 40 / 60 = 0.67 of a particle, so the fraction must carry over
        // between frames; the tolerance allows for the part still owed.
        EXPECT_NEAR(static_cast<double>(trail.particles().size() - before), 40.0, 1.0) << "one second sheds the rate";
        float leftmost = 1e9f, rightmost = -1e9f;
        for (const Particle& p : trail.particles()) {
            leftmost = std::min(leftmost, p.position.x);
            rightmost = std::max(rightmost, p.position.x);
        }
        EXPECT_LT(leftmost, 0.5f);
        // The coarsest frame ends at 9 * 0.1 * 5 = 4.5, hence a limit of 4.
        EXPECT_GT(rightmost, 4.0f) << "the trail stretches along the path";
        trail.rate = 0;
        const std::size_t shed = trail.particles().size();
        runner.step(5);
        EXPECT_EQ(trail.particles().size(), shed);
    }
}

// Confetti: with a colour set, the burst's particles take its colours in turn, each fading from its own alpha.
TEST(ParticleEffectTest, ColourSetTintsTheBurstInTurn)
{
    World world;
    HeadlessRunner runner(world, 0.25f);
    auto& effect = world.createObject("Confetti").addComponent<ParticleEffect>();
    effect.count = 6;
    effect.lifetime = 1;
    const std::vector<glm::vec4> set { { 1, 0, 0, 1 }, { 0, 1, 0, 0.5f }, { 0, 0, 1, 1 } };
    effect.colors = set;
    runner.step();
    effect.play();
    runner.step();
    ASSERT_EQ(effect.particles().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        glm::vec4 colour = effect.colorOf(effect.particles()[i]);
        EXPECT_EQ(glm::vec3(colour), glm::vec3(set[i % 3]));
        // After 0.25 s of a 1 s life, 0.75 of the alpha is left; the green entry gives 0.5 * 0.75
        // = 0.375.
        EXPECT_NEAR(colour.a, set[i % 3].a * 0.75f, 1e-5f);
    }
    // Clearing the set recolours particles that are already alive, so the colour is looked up on
    // each query.
    effect.colors.clear();
    EXPECT_EQ(glm::vec3(effect.colorOf(effect.particles()[1])), glm::vec3(effect.color)) << "without a set, the one colour";
}
