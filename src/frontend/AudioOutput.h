// AudioOutput: the SDL sound device, fed by an AudioMixer from SDL's audio thread.
//
// Without a usable device the game runs silent: one warning, no error, and open() reports false.
#pragma once

#include "AudioMixer.h"

#include <cstdint>

namespace frontend {

class AudioOutput {
public:
    explicit AudioOutput(AudioMixer& mixer)
        : m_mixer(mixer)
    {
    }
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open();
    bool isOpen() const { return m_device != 0; }
    void close();

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& m_mixer;
    std::uint32_t m_device { 0 };
    bool m_ownsAudio { false };
};

}
