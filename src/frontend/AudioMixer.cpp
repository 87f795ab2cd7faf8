/*
 * Keeps one voice per playing source and sums the voices into an output buffer. Each sync clears
 * every voice's seen mark, lets take() claim or create a voice for each playing source, then
 * erases the unclaimed ones. Rendering runs mixVoice() over that same list, and the mutex keeps
 * the two passes from overlapping.
 */
#include "AudioMixer.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace frontend {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 44100)
    , m_channels(std::clamp(channels, 1, 8))
{
    m_voices.reserve(64);
}

void AudioMixer::sync(const engine::World& world)
{
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        v.seen = false;
    world.visitActive([this](engine::GameObject& object) {
        for (const auto& owned : object.components()) {
            if (auto* source = engine::componentAs<engine::AudioSource>(owned.get()); source && source->isPlaying() && source->clip())
                take(*source);
        }
        return true;
    });
    std::erase_if(m_voices, [](const Voice& v) { return !v.seen; });
}

void AudioMixer::take(const engine::AudioSource& source)
{
    float gain = source.mute() ? 0.0f : source.volume();
    for (Voice& v : m_voices) {
        // All three must match. A replay or a swapped clip matches nothing, so the old voice stays
        // unseen and is erased while a new one starts.
        if (v.source == source.handle() && v.playCount == source.playCount() && v.clip == source.clip()) {
            v.pitch = source.pitch();
            v.gain = gain;
            v.loop = source.loop();
            v.seen = true;
            return;
        }
    }
    Voice v;
    v.source = source.handle();
    v.playCount = source.playCount();
    v.clip = source.clip();
    // Seconds become clip samples: 0.5 s at 22050 Hz is 11025.
    v.position = source.position() * v.clip->sampleRate;
    v.pitch = source.pitch();
    v.gain = gain;
    v.loop = source.loop();
    v.seen = true;
    m_voices.push_back(std::move(v));
}

void AudioMixer::render(float* out, std::size_t frames)
{
    // mixVoice() adds to the buffer, so it must start silent.
    std::fill(out, out + frames * static_cast<std::size_t>(m_channels), 0.0f);
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        mixVoice(v, out, frames);
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(m_channels); ++i)
        out[i] = std::clamp(out[i] * m_master, -1.0f, 1.0f);
}

void AudioMixer::mixVoice(Voice& v, float* out, std::size_t frames)
{
    const std::vector<float>& s = v.clip->samples;
    // An empty clip would make the wrap below divide by a zero length.
    if (v.finished || s.empty())
        return;
    auto length = static_cast<double>(s.size());
    // A negative pitch plays at the same speed forwards, as the source's own clock counts it.
    double step = std::abs(static_cast<double>(v.pitch)) * v.clip->sampleRate / m_sampleRate;
    auto channels = static_cast<std::size_t>(m_channels);
    for (std::size_t f = 0; f < frames; ++f) {
        if (v.position >= length) {
            if (!v.loop) {
                // The voice stays listed while its source still plays, so sync() matches it
                // instead of starting the sound again.
                v.finished = true;
                return;
            }
            // Keeps the overshoot: with length 100, position 100.5 resumes at 0.5.
            v.position = std::fmod(v.position, length);
        }
        auto i = static_cast<std::size_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(i));
        float a = s[i];
        // The last sample blends into the first when looping, otherwise into silence.
        float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        float value = (a + (b - a) * frac) * v.gain;
        for (std::size_t c = 0; c < channels; ++c)
            out[f * channels + c] += value;
        v.position += step;
    }
}

std::size_t AudioMixer::voiceCount()
{
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

}
