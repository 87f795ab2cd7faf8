/*
 * Feeds a mixer to SDL, which pulls sound from its own audio thread. open() starts the audio
 * subsystem if nothing else has, asks for the mixer's rate and channel count, and unpauses the
 * device; from then on callback() renders into SDL's buffers until close(). Both can be called
 * repeatedly, and the destructor closes too.
 */
#include "AudioOutput.h"

#include "engine/Log.h"

#include <SDL.h>

namespace frontend {

AudioOutput::~AudioOutput()
{
    close();
}

bool AudioOutput::open()
{
    if (m_device)
        return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::warning("No sound device ({0}); the game runs silent", std::string(SDL_GetError()));
            return false;
        }
        m_ownsAudio = true;
    }
    SDL_AudioSpec want {};
    want.freq = m_mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(m_mixer.channels());
    want.samples = 512;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // No changes allowed: SDL converts if the device wants another format, so the mixer's layout holds.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        engine::Log::warning("No sound device ({0}); the game runs silent", std::string(SDL_GetError()));
        // The subsystem may already have been started above, so close() gives it back before
        // reporting failure.
        close();
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioOutput::close()
{
    if (m_device) {
        // Closing the device ends the callbacks, which reach the mixer through this object.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_ownsAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudio = false;
    }
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* output = static_cast<AudioOutput*>(self);
    // SDL counts bytes, the mixer frames: 4096 bytes of stereo floats are 4096 / (4 * 2) = 512
    // frames.
    auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(output->m_mixer.channels()));
    output->m_mixer.render(reinterpret_cast<float*>(stream), frames);
}

}
