// AudioSynth: pure functions that make the game's sounds as AudioClips, so no sound files are shipped.
//
// Every clip is mono at the given sample rate with short fades at both ends (no clicks). Noise comes from a
// seed, so the same call gives the same samples. The music loop's length is a whole number of beats and it
// starts and ends at silence, so it repeats without a seam.
#pragma once

#include "AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

namespace AudioSynth {

inline constexpr int kSampleRate = 44100;

// One sample of a waveform of period 1 at phase (cycles; any real number).
float oscillator(Waveform wave, double phase);
// A tone of fixed frequency with an exponential decay (decayPerSecond 0 keeps it level).
AudioClipRef tone(std::string name, float frequency, float seconds, float volume = 0.5f, Waveform wave = Waveform::Sine,
    float decayPerSecond = 0, int sampleRate = kSampleRate);
// A sweep from one frequency to another (exponential, as the ear hears pitch).
AudioClipRef chirp(std::string name, float fromFrequency, float toFrequency, float seconds, float volume = 0.5f,
    Waveform wave = Waveform::Sine, int sampleRate = kSampleRate);
// White noise fading out, for pops and whooshes.
AudioClipRef noiseBurst(std::string name, float seconds, float volume = 0.4f, std::uint64_t seed = 1, int sampleRate = kSampleRate);
// A looping tune: notes as semitones from A4 (a value below -48 is a rest), one per beat.
AudioClipRef musicLoop(std::string name, const std::vector<int>& notes, float beatsPerMinute, float volume = 0.25f,
    int sampleRate = kSampleRate);

// The game's sound set by name: "click", "pop", "merge", "refuse", "coin", "win", "lose", "whoosh", "music".
AudioClipRef standardClip(const std::string& name);

}

}
