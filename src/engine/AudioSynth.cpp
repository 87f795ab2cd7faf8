#include "AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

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

AudioClipRef standardClip(const std::string& name)
{
    static const std::map<std::string, AudioClipRef (*)()> makers {
        { "click", [] { return tone("click", 1200, 0.05f, 0.4f, Waveform::Sine, 60); } },
        { "pop", [] { return chirp("pop", 300, 900, 0.09f, 0.5f); } },
        { "merge", [] { return chirp("merge", 440, 1320, 0.35f, 0.4f, Waveform::Triangle); } },
        { "refuse", [] { return tone("refuse", 140, 0.18f, 0.4f, Waveform::Square, 8); } },
        { "coin", [] { return tone("coin", 1760, 0.15f, 0.35f, Waveform::Triangle, 18); } },
        { "win", [] { return musicLoop("win", { 0, 4, 7, 12 }, 480, 0.45f); } },
        { "lose", [] { return chirp("lose", 440, 110, 0.6f, 0.4f, Waveform::Saw); } },
        { "whoosh", [] { return noiseBurst("whoosh", 0.25f, 0.3f, 7); } },
        { "music", [] { return musicLoop("music", { 0, 4, 7, 4, 2, 5, 9, 5, -3, 0, 4, 0, -5, -1, 2, -100 }, 132); } },
    };
    auto found = makers.find(name);
    return found == makers.end() ? nullptr : found->second();
}

}
