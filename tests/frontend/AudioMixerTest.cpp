#include "frontend/AudioMixer.h"
#include "frontend/BufferSink.h"

#include "engine/AudioSource.h"
#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A clip whose sample i is i / 1000, so every output value tells which clip sample it came from.
AudioClipRef rampClip(std::size_t samples, int rate = 1000)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->sampleRate = rate;
    for (std::size_t i = 0; i < samples; ++i)
        clip->samples.push_back(static_cast<float>(i) / 1000.0f);
    return clip;
}

class AudioMixerTest : public ::testing::Test {
protected:
    World world;
    HeadlessRunner runner { world };
    AudioSource& source = world.createObject("Speaker").addComponent<AudioSource>();
    // Mono output at the clip's rate: one output frame per clip sample at pitch 1.
    frontend::AudioMixer mixer { 1000, 2 };
    frontend::BufferSink sink { mixer };

    void SetUp() override
    {
        source.setClip(rampClip(100));
        runner.step();
    }
};

}

TEST_F(AudioMixerTest, PlaysTheClipOnBothChannelsAtItsVolumeThenGoesSilent)
{
    source.setVolume(0.5f);
    source.play();
    mixer.sync(world);
    sink.pull(120);
    ASSERT_EQ(sink.frames(), 120u);
    for (std::size_t f : { 0u, 1u, 50u, 99u }) {
        EXPECT_NEAR(sink.at(f, 0), 0.5f * static_cast<float>(f) / 1000.0f, 1e-6f) << f;
        EXPECT_EQ(sink.at(f, 0), sink.at(f, 1));
    }
    EXPECT_EQ(sink.at(100), 0.0f);
    EXPECT_EQ(sink.at(119), 0.0f);
}

TEST_F(AudioMixerTest, PitchMuteLoopAndStopShapeTheOutput)
{
    struct Case {
        const char* what;
        float pitch;
        bool mute, loop;
        std::size_t frame;
        float expected;
    };
    const Case cases[] = {
        { "double pitch reads every other sample", 2.0f, false, false, 30, 0.060f },
        { "half pitch interpolates between samples", 0.5f, false, false, 31, 0.0155f },
        { "muted keeps silent", 1.0f, true, false, 30, 0.0f },
        { "loop wraps to the start", 1.0f, false, true, 130, 0.030f },
        { "no loop ends", 1.0f, false, false, 130, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.setPitch(c.pitch);
        source.setMute(c.mute);
        source.setLoop(c.loop);
        source.play();
        mixer.sync(world);
        sink.clear();
        sink.pull(200);
        EXPECT_NEAR(sink.at(c.frame), c.expected, 1e-5f);
    }
    source.stop();
    mixer.sync(world);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    sink.clear();
    sink.pull(10);
    EXPECT_EQ(sink.at(5), 0.0f);
}

TEST_F(AudioMixerTest, VoiceKeepsItsPlaceAcrossSyncsAndRestartsOnANewPlay)
{
    source.play();
    mixer.sync(world);
    sink.pull(40);
    // A frame passes on the main thread; the voice must not jump to the source's position.
    runner.step();
    mixer.sync(world);
    sink.clear();
    sink.pull(1);
    EXPECT_NEAR(sink.at(0), 0.040f, 1e-6f);
    EXPECT_EQ(mixer.voiceCount(), 1u);

    source.play();
    mixer.sync(world);
    sink.clear();
    sink.pull(1);
    EXPECT_NEAR(sink.at(0), 0.0f, 1e-6f);

    // Two sources add, and the sum is clamped.
    auto& loud = world.createObject("Loud").addComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    clip->samples.assign(50, 0.9f);
    loud.setClip(clip);
    loud.play();
    source.setClip(clip);
    source.play();
    mixer.sync(world);
    sink.clear();
    sink.pull(5);
    EXPECT_EQ(sink.at(2), 1.0f);
    EXPECT_EQ(mixer.voiceCount(), 2u);

    // A destroyed source loses its voice.
    world.destroy(loud.gameObject());
    runner.step();
    mixer.sync(world);
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

// The settings' switches mute sources while they play (the music loop above all): nothing of a muted source
// reaches the output from the next sync on, and unmuting brings it back.
TEST_F(AudioMixerTest, MutingAPlayingSourceSilencesItAtTheNextSync)
{
    source.setLoop(true);
    source.play();
    mixer.sync(world);
    sink.pull(20);
    EXPECT_GT(sink.at(10), 0.0f);
    source.setMute(true);
    mixer.sync(world);
    sink.clear();
    sink.pull(300);
    for (std::size_t f = 0; f < 300; f += 7)
        ASSERT_EQ(sink.at(f), 0.0f) << f;
    source.setMute(false);
    mixer.sync(world);
    sink.clear();
    sink.pull(20);
    float loudest = 0;
    for (std::size_t f = 0; f < 20; ++f)
        loudest = std::max(loudest, sink.at(f));
    EXPECT_GT(loudest, 0.0f);
}
