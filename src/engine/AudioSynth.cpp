#include "AudioSynth.h"
#include "BackgroundWork.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>

namespace engine::AudioSynth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kFadeSeconds = 0.004f;

std::size_t sampleCount(float seconds, int sampleRate)
{
    return static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * sampleRate)));
}

// Short linear ramps at both ends so a clip never starts or stops on a jump.
void fadeEnds(std::vector<float>& samples, int sampleRate)
{
    std::size_t fade = std::min(samples.size() / 2, sampleCount(kFadeSeconds, sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

AudioClipRef finish(std::string name, std::vector<float> samples, int sampleRate)
{
    fadeEnds(samples, sampleRate);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

float noteFrequency(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// A sine of fixed frequency, one sample at a time, by turning a unit vector through a fixed angle: two
// multiplications a sample where std::sin costs tens of them. The music loop alone is close to a million
// samples, made while the first level builds. In double precision the drift over a note's few seconds stays far
// below a 16-bit sample's step.
class SineSteps {
public:
    SineSteps(double frequency, int sampleRate)
        : m_stepCos(std::cos(kTwoPi * frequency / sampleRate))
        , m_stepSin(std::sin(kTwoPi * frequency / sampleRate))
    {
    }
    // sin(2 pi f t) at the current sample, then moves to the next.
    float next()
    {
        double value = m_sin;
        double c = m_cos * m_stepCos - m_sin * m_stepSin;
        m_sin = m_sin * m_stepCos + m_cos * m_stepSin;
        m_cos = c;
        return static_cast<float>(value);
    }

private:
    double m_stepCos;
    double m_stepSin;
    double m_cos { 1 };
    double m_sin { 0 };
};

}

float oscillator(Waveform wave, double phase)
{
    double f = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * f));
    case Waveform::Square:
        return f < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Waveform::Saw:
        return static_cast<float>(2 * f - 1);
    }
    return 0;
}

AudioClipRef tone(std::string name, float frequency, float seconds, float volume, Waveform wave, float decayPerSecond, int sampleRate)
{
    std::vector<float> samples(sampleCount(seconds, sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / sampleRate;
        float envelope = std::exp(-decayPerSecond * static_cast<float>(t));
        samples[i] = volume * envelope * oscillator(wave, frequency * t);
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef chirp(std::string name, float fromFrequency, float toFrequency, float seconds, float volume, Waveform wave, int sampleRate)
{
    std::vector<float> samples(sampleCount(seconds, sampleRate));
    double phase = 0;
    double ratio = fromFrequency > 0 && toFrequency > 0 ? static_cast<double>(toFrequency) / fromFrequency : 1.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double w = samples.size() > 1 ? static_cast<double>(i) / static_cast<double>(samples.size() - 1) : 0.0;
        samples[i] = volume * oscillator(wave, phase);
        // Integrating the frequency keeps the phase continuous along the sweep.
        phase += fromFrequency * std::pow(ratio, w) / sampleRate;
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef noiseBurst(std::string name, float seconds, float volume, std::uint64_t seed, int sampleRate)
{
    std::vector<float> samples(sampleCount(seconds, sampleRate));
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        float white = static_cast<float>(state >> 40) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
        float w = static_cast<float>(i) / static_cast<float>(samples.size());
        samples[i] = volume * white * (1.0f - w) * (1.0f - w);
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef musicLoop(std::string name, const std::vector<int>& notes, float beatsPerMinute, float volume, int sampleRate)
{
    std::size_t beat = sampleCount(60.0f / std::max(1.0f, beatsPerMinute), sampleRate);
    std::vector<float> samples(beat * notes.size(), 0.0f);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        if (notes[n] < -48)
            continue;
        float frequency = noteFrequency(notes[n]);
        for (std::size_t i = 0; i < beat; ++i) {
            double t = static_cast<double>(i) / sampleRate;
            float w = static_cast<float>(i) / static_cast<float>(beat);
            // A soft pluck: quick rise, decay to the end of the beat, a fifth below for body.
            float envelope = std::min(1.0f, w * 40.0f) * (1.0f - w);
            float voice = 0.7f * oscillator(Waveform::Triangle, frequency * t) + 0.3f * oscillator(Waveform::Sine, frequency * 0.5 * t);
            samples[n * beat + i] = volume * envelope * voice;
        }
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef chime(std::string name, const std::vector<int>& notes, float spacing, float ring, float volume, int sampleRate)
{
    float seconds = spacing * static_cast<float>(notes.size() > 0 ? notes.size() - 1 : 0) + ring;
    std::vector<float> samples(sampleCount(seconds, sampleRate), 0.0f);
    std::size_t length = sampleCount(ring, sampleRate);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        if (notes[n] < -48)
            continue;
        double frequency = noteFrequency(notes[n]);
        std::size_t first = sampleCount(spacing * static_cast<float>(n), sampleRate);
        SineSteps fundamental(frequency, sampleRate);
        SineSteps second(2 * frequency, sampleRate);
        SineSteps third(3 * frequency, sampleRate);
        // The ring's decay as a fixed factor a sample, like the sines.
        const float decay = std::exp(-5.0f / (ring * static_cast<float>(sampleRate)));
        float ringing = 1;
        for (std::size_t i = 0; i < length && first + i < samples.size(); ++i) {
            double t = static_cast<double>(i) / sampleRate;
            float attack = std::min(1.0f, static_cast<float>(t) * 400.0f);
            float voice = 0.72f * fundamental.next() + 0.2f * second.next() + 0.08f * third.next();
            samples[first + i] += volume * attack * ringing * voice;
            ringing *= decay;
        }
    }
    for (float& sample : samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef pluck(std::string name, float fromFrequency, float toFrequency, float seconds, float volume, int sampleRate)
{
    std::vector<float> samples(sampleCount(seconds, sampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float w = t / seconds;
        float frequency = toFrequency + (fromFrequency - toFrequency) * std::exp(-w * 6.0f);
        float envelope = std::min(1.0f, t * 800.0f) * std::exp(-w * 5.0f);
        samples[i] = volume * envelope * oscillator(Waveform::Sine, phase);
        phase += static_cast<double>(frequency) / sampleRate;
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

AudioClipRef layeredLoop(std::string name, const std::vector<int>& melody, const std::vector<int>& bass, float beatsPerMinute, float volume,
    int sampleRate)
{
    std::size_t beat = sampleCount(60.0f / std::max(1.0f, beatsPerMinute), sampleRate);
    std::size_t eighth = beat / 2;
    std::vector<float> samples(beat * bass.size(), 0.0f);
    auto voice = [&](int note, std::size_t first, std::size_t length, float level, bool soft) {
        if (note < -48)
            return;
        double frequency = noteFrequency(note);
        SineSteps sine(soft ? frequency : 2 * frequency, sampleRate);
        for (std::size_t i = 0; i < length && first + i < samples.size(); ++i) {
            double t = static_cast<double>(i) / sampleRate;
            float w = static_cast<float>(i) / static_cast<float>(length);
            float envelope = std::min(1.0f, w * 30.0f) * (1.0f - w) * (1.0f - w);
            float wave = soft ? sine.next() : 0.8f * oscillator(Waveform::Triangle, frequency * t) + 0.2f * sine.next();
            samples[first + i] += level * envelope * wave;
        }
    };
    for (std::size_t b = 0; b < bass.size(); ++b)
        voice(bass[b], b * beat, beat, volume * 0.9f, true);
    if (!melody.empty()) {
        for (std::size_t e = 0; e < bass.size() * 2; ++e)
            voice(melody[e % melody.size()], e * eighth, eighth, volume * 0.6f, false);
    }
    return finish(std::move(name), std::move(samples), sampleRate);
}

namespace {

using Maker = AudioClipRef (*)();

const std::map<std::string, Maker>& standardMakers()
{
    static const std::map<std::string, Maker> makers {
        // A crisp tick with a little body, heard over the music on a phone's speaker: a short falling pluck.
        { "click", [] { return pluck("click", 1600, 900, 0.07f, 0.5f); } },
        // A soft bubble: pitch falls from high to mid under a quick decay.
        { "pop", [] { return pluck("pop", 900, 420, 0.11f, 0.5f); } },
        // E major climbing an octave, notes 55 ms apart ringing into each other.
        { "merge", [] { return chime("merge", { 7, 11, 14, 19 }, 0.055f, 0.45f, 0.32f); } },
        // A low buzz with the overtones a small speaker can play.
        { "refuse", [] { return tone("refuse", 180, 0.18f, 0.25f, Waveform::Square, 12); } },
        { "coin", [] { return chime("coin", { 26, 31 }, 0.06f, 0.25f, 0.3f); } },
        // C major fanfare with the octave held.
        { "win", [] { return chime("win", { 3, 7, 10, 15, 15 }, 0.11f, 0.9f, 0.3f); } },
        // Something new opened: a quick rise in G, lighter and shorter than a win's fanfare.
        { "unlock", [] { return chime("unlock", { 10, 14, 17, 22 }, 0.07f, 0.5f, 0.3f); } },
        // A slow fall through A minor, low and soft.
        { "lose", [] { return chime("lose", { 0, -5, -9, -12 }, 0.22f, 0.7f, 0.5f); } },
        { "whoosh", [] { return noiseBurst("whoosh", 0.25f, 0.25f, 7); } },
        // Eight bars of I-vi-IV-V in C at 100 beats a minute: 19.2 s before it repeats.
        { "music", [] {
             return layeredLoop("music", { 3, 7, 10, 7, 3, 10, 7, 10, 0, 3, 7, 3, 0, 7, 3, 7, -4, 0, 3, 0, -4, 3, 0, 3, -2, 2, 5, 2, -2, 5, 2, 5 },
                 { -21, -21, -21, -21, -24, -24, -24, -24, -28, -28, -28, -28, -26, -26, -26, -26, -21, -21, -21, -21, -24, -24, -24, -24, -28, -28, -28, -28, -26, -26, -26, -26 },
                 100, 0.3f);
         } },
    };
    return makers;
}

// Clips being made ahead on a worker thread.
std::map<std::string, std::future<AudioClipRef>, std::less<>>& ahead()
{
    static std::map<std::string, std::future<AudioClipRef>, std::less<>> clips;
    return clips;
}

// The clip tables are the process's: a World building its scene on another thread (a level's proof) asks
// for the same clips as the game's, so both tables are used under this lock.
std::mutex& clipsLock()
{
    static std::mutex lock;
    return lock;
}

}

void makeAhead(const std::string& name)
{
    std::lock_guard hold(clipsLock());
    auto found = standardMakers().find(name);
    if (found == standardMakers().end() || ahead().contains(name))
        return;
    ahead().emplace(name, startAhead(found->second));
}

AudioClipRef standardClip(const std::string& name)
{
    // Each scene load asks for its clips again (the level tools load a scene per level); the clips never
    // change, so each is made once per run and shared: the music alone takes tens of milliseconds.
    static std::map<std::string, AudioClipRef, std::less<>> made;
    std::lock_guard hold(clipsLock());
    if (auto done = made.find(name); done != made.end())
        return done->second;
    if (auto early = ahead().find(name); early != ahead().end()) {
        AudioClipRef clip = early->second.get();
        ahead().erase(early);
        return made.emplace(name, std::move(clip)).first->second;
    }
    auto found = standardMakers().find(name);
    if (found == standardMakers().end())
        return nullptr;
    return made.emplace(name, found->second()).first->second;
}

}
