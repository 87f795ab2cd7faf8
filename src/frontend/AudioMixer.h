// AudioMixer: mixes every playing AudioSource of a World into interleaved float frames.
//
// The World lives on the main thread and the sound device pulls from its own thread, so the two meet only
// here: sync() (main thread, after each frame) copies what the sources want — clip, start position, pitch,
// volume, mute, loop — into voices under a lock; render() (any thread) advances the voices by itself and
// mixes them with linear interpolation. A voice keeps its own position between syncs, so frame jitter does
// not make clicks; a source's new play (its play count changes) restarts it. Stopped, paused or vanished
// sources lose their voice at the next sync. Output is clamped to [-1, 1].
#pragma once

#include "engine/AudioClip.h"
#include "engine/Handle.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {
class AudioSource;
class World;
}

namespace frontend {

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 44100, int channels = 2);

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // Main thread: takes the state of every active AudioSource in the world.
    void sync(const engine::World& world);
    // Any thread: writes frames * channels samples (overwriting `out`).
    void render(float* out, std::size_t frames);
    std::size_t voiceCount();
    // Multiplies everything (a master volume).
    void setMasterVolume(float volume) { m_master = volume; }

private:
    struct Voice {
        engine::HandleId source;
        std::uint64_t playCount { 0 };
        engine::AudioClipRef clip;
        double position { 0 }; // in clip samples
        float pitch { 1 };
        float gain { 1 };
        bool loop { false };
        bool finished { false };
        bool seen { false };
    };
    void take(const engine::AudioSource& source);
    void mixVoice(Voice& voice, float* out, std::size_t frames);

    std::mutex m_mutex;
    std::vector<Voice> m_voices;
    int m_sampleRate;
    int m_channels;
    float m_master { 1 };
};

}
