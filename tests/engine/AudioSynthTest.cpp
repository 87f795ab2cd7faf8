#include "engine/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

float peak(const AudioClip& clip)
{
    float p = 0;
    for (float s : clip.samples)
        p = std::max(p, std::abs(s));
    return p;
}

// Counts upward zero crossings: one per period of a clean tone.
int risingCrossings(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

}

TEST(AudioSynthTest, ToneHasItsLengthPitchAndLevelAndStartsAndEndsSilent)
{
    auto clip = AudioSynth::tone("a", 441, 0.5f, 0.5f, Waveform::Sine, 0, 44100);
    ASSERT_EQ(clip->samples.size(), 22050u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_NEAR(peak(*clip), 0.5f, 1e-3f);
    // 441 Hz over 0.1 s is 44 periods (give or take the window edges).
    EXPECT_NEAR(risingCrossings(clip->samples, 4410, 8820), 44, 1);
    EXPECT_EQ(clip->samples.front(), 0.0f);
    EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-3f);
}

TEST(AudioSynthTest, ChirpRisesAndNoiseRepeatsWithItsSeed)
{
    auto up = AudioSynth::chirp("up", 200, 2000, 1.0f);
    std::size_t n = up->samples.size();
    EXPECT_LT(risingCrossings(up->samples, 0, n / 4), risingCrossings(up->samples, 3 * n / 4, n));
    auto a = AudioSynth::noiseBurst("n", 0.1f, 0.4f, 5);
    auto b = AudioSynth::noiseBurst("n", 0.1f, 0.4f, 5);
    auto c = AudioSynth::noiseBurst("n", 0.1f, 0.4f, 6);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
    EXPECT_LE(peak(*a), 0.4f);
    EXPECT_GT(peak(*a), 0.1f);
}

TEST(AudioSynthTest, MusicLoopIsWholeBeatsWithRestsSilent)
{
    auto loop = AudioSynth::musicLoop("m", { 0, -100, 7 }, 120, 0.25f, 8000);
    ASSERT_EQ(loop->samples.size(), 3u * 4000u);
    float restPeak = 0;
    for (std::size_t i = 4000; i < 8000; ++i)
        restPeak = std::max(restPeak, std::abs(loop->samples[i]));
    EXPECT_EQ(restPeak, 0.0f);
    EXPECT_GT(peak(*loop), 0.05f);
    EXPECT_LE(peak(*loop), 0.25f);
}

TEST(AudioSynthTest, StandardSetKnowsItsNames)
{
    // Some are started ahead on a worker, as the game does with the music; they must come out the same way.
    for (const char* early : { "whoosh", "music", "nothing" })
        AudioSynth::makeAhead(early);
    for (const char* name : { "click", "pop", "merge", "refuse", "coin", "win", "lose", "whoosh", "music" }) {
        SCOPED_TRACE(name);
        auto clip = AudioSynth::standardClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.01);
        EXPECT_LE(peak(*clip), 1.0f);
        EXPECT_EQ(AudioSynth::standardClip(name), clip) << "made once, then shared";
    }
    EXPECT_EQ(AudioSynth::standardClip("nothing"), nullptr);
}

namespace {

// Zero crossings a second: a rough pitch, enough to tell a low buzz from a bright chime.
double crossingsPerSecond(const AudioClip& clip)
{
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    return crossings / clip.length();
}

}

// The cues a player must tell apart by ear differ from each other in length or in pitch by at least a third.
TEST(AudioSynthTest, GameCuesAreToldApartByLengthOrPitch)
{
    const char* cues[] = { "pop", "merge", "win", "lose", "refuse" };
    for (const char* a : cues) {
        for (const char* b : cues) {
            if (std::string(a) >= b)
                continue;
            SCOPED_TRACE(std::string(a) + " / " + b);
            auto x = AudioSynth::standardClip(a);
            auto y = AudioSynth::standardClip(b);
            double lengths = std::max(x->length(), y->length()) / std::min(x->length(), y->length());
            double pitches = std::max(crossingsPerSecond(*x), crossingsPerSecond(*y)) / std::min(crossingsPerSecond(*x), crossingsPerSecond(*y));
            EXPECT_GT(std::max(lengths, pitches), 1.33);
        }
    }
}

// The music repeats without a seam (silent at both ends) over a phrase long enough not to nag, and its two
// voices together stay clear of clipping.
TEST(AudioSynthTest, MusicLoopsSeamlesslyWithoutClipping)
{
    auto music = AudioSynth::standardClip("music");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length(), 8.0);
    EXPECT_LT(std::abs(music->samples.front()), 0.01f);
    EXPECT_LT(std::abs(music->samples.back()), 0.01f);
    EXPECT_LE(peak(*music), 0.9f);
    EXPECT_GT(peak(*music), 0.1f);
}

// Chimes and the loop's voices step their sines sample by sample: each note must still sound at its own pitch
// (A4 is 440 Hz, an octave up doubles it) from its first period to its last.
TEST(AudioSynthTest, SteppedVoicesKeepTheirNotesPitch)
{
    struct Case {
        const char* what;
        AudioClipRef clip;
        double hertz;
    };
    const Case cases[] = {
        { "chime A4", AudioSynth::chime("a4", { 0 }, 0.1f, 2.0f, 0.4f, 44100), 440 },
        { "chime A5", AudioSynth::chime("a5", { 12 }, 0.1f, 2.0f, 0.4f, 44100), 880 },
        { "bass A3", AudioSynth::layeredLoop("bass", {}, { -12, -12, -12, -12 }, 30, 0.3f, 44100), 220 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& s = c.clip->samples;
        std::size_t tenth = s.size() / 10;
        // Rising crossings over the second tenth and the ninth tenth, where the level is still well above zero.
        for (std::size_t from : { tenth, 8 * tenth }) {
            double seconds = static_cast<double>(tenth) / c.clip->sampleRate;
            EXPECT_NEAR(risingCrossings(s, from, from + tenth) / seconds, c.hertz, c.hertz * 0.02);
        }
    }
}
