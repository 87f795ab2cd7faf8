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
// Bell-like notes (a sine with two soft overtones, ringing out) started `spacing` seconds apart and allowed to
// overlap: the sparkle of a merge, a win's fanfare, a coin's bling.
AudioClipRef chime(std::string name, const std::vector<int>& notes, float spacing, float ring, float volume = 0.4f, int sampleRate = kSampleRate);
// A drop of pitch under a fast decay: a soft bubble pop for taps.
AudioClipRef pluck(std::string name, float fromFrequency, float toFrequency, float seconds, float volume = 0.5f, int sampleRate = kSampleRate);
// A two-voice loop: a melody of eighth notes over a bass of one note a beat (semitones from A4, below -48 a
// rest), as many beats as the bass has; the melody repeats to fill them. Both voices ring within their notes.
AudioClipRef layeredLoop(std::string name, const std::vector<int>& melody, const std::vector<int>& bass, float beatsPerMinute,
    float volume = 0.22f, int sampleRate = kSampleRate);

// The game's sound set by name: "click", "pop", "merge", "refuse", "coin", "win", "unlock", "lose", "whoosh",
// "music".
// Taps are short and dry, merges bright and rising, wins a major fanfare, losses a slow minor fall, refusals
// low and buzzy, so each reads apart from the others; the music is a calm loop under them. Each is made on
// first use and the same clip is returned after that.
AudioClipRef standardClip(const std::string& name);
// Starts making a clip of the set on a worker thread (the makers are pure functions of their notes), so the
// scene that first asks for it does not wait the whole time; standardClip takes it when it is asked for.
// Called from the main thread only, like standardClip.
void makeAhead(const std::string& name);

}

}
