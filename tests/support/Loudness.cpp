#include "Loudness.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace testing_support {

namespace {

// One first-order section of the analogue weighting, s / (s + w) or w / (s + w), through the bilinear transform.
struct Section {
    double b0, b1, a1;
    double x1 { 0 }, y1 { 0 };
    double run(double x)
    {
        double y = b0 * x + b1 * x1 - a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

Section highPass(double hertz, double rate)
{
    double w = 2 * std::numbers::pi * hertz;
    double k = 2 * rate;
    return { k / (k + w), -k / (k + w), (w - k) / (k + w) };
}

Section lowPass(double hertz, double rate)
{
    double w = 2 * std::numbers::pi * hertz;
    double k = 2 * rate;
    return { w / (k + w), w / (k + w), (w - k) / (k + w) };
}

// The weighting's poles: 20.6 Hz and 12194 Hz twice, 107.7 Hz and 737.9 Hz once, with four zeros at 0 Hz.
std::array<Section, 6> weighting(double rate)
{
    return { highPass(20.598997, rate), highPass(20.598997, rate), highPass(107.65265, rate), highPass(737.86223, rate),
        lowPass(12194.217, rate), lowPass(12194.217, rate) };
}

// Mean weighted power over the samples louder than the floor, in dB, before the 1 kHz calibration.
double rawLevel(const std::vector<float>& samples, double rate)
{
    constexpr float kFloor = 0.005f;
    auto filter = weighting(rate);
    double sum = 0;
    std::size_t counted = 0;
    for (float sample : samples) {
        double x = sample;
        for (Section& section : filter)
            x = section.run(x);
        if (std::abs(sample) > kFloor) {
            sum += x * x;
            ++counted;
        }
    }
    return counted ? 10 * std::log10(sum / static_cast<double>(counted)) : -200;
}

std::vector<float> sine(double hertz, int rate)
{
    std::vector<float> samples(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
    return samples;
}

double calibration(int rate)
{
    // A full-scale sine's RMS is -3.01 dB; the weighting passes 1 kHz unchanged.
    return -10 * std::log10(2.0) - rawLevel(sine(1000, rate), rate);
}

}

double aWeightedLevel(const engine::AudioClip& clip, float volume)
{
    return rawLevel(clip.samples, clip.sampleRate) + calibration(clip.sampleRate) + 20 * std::log10(std::max(volume, 1e-6f));
}

double aWeightingAt(double hertz, int sampleRate)
{
    return rawLevel(sine(hertz, sampleRate), sampleRate) + calibration(sampleRate) + 10 * std::log10(2.0);
}

}
