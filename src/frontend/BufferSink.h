// BufferSink: pulls frames from an AudioMixer into memory instead of a sound device (tests, tools).
#pragma once

#include "AudioMixer.h"

#include <vector>

namespace frontend {

class BufferSink {
public:
    explicit BufferSink(AudioMixer& mixer)
        : m_mixer(mixer)
    {
    }
    // Appends `frames` frames, as a device callback of that size would have asked for.
    void pull(std::size_t frames)
    {
        std::size_t start = m_samples.size();
        m_samples.resize(start + frames * static_cast<std::size_t>(m_mixer.channels()));
        m_mixer.render(m_samples.data() + start, frames);
    }
    const std::vector<float>& samples() const { return m_samples; }
    // One channel of frame f.
    float at(std::size_t frame, int channel = 0) const
    {
        return m_samples[frame * static_cast<std::size_t>(m_mixer.channels()) + static_cast<std::size_t>(channel)];
    }
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_mixer.channels()); }
    void clear() { m_samples.clear(); }

private:
    AudioMixer& m_mixer;
    std::vector<float> m_samples;
};

}
