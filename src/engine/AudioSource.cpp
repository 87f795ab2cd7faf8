/*
 * Keeps the playback state and clock of a clip without producing sound itself: play() and stop()
 * rewind the clock, pause() freezes it, and update() moves it until the clip ends or wraps.
 */
#include "AudioSource.h"

#include "Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::play()
{
    m_playing = m_clip != nullptr;
    m_paused = false;
    m_position = 0;
    // Counts restarts too, and calls made without a clip.
    ++m_playCount;
}

void AudioSource::stop()
{
    m_playing = false;
    m_paused = false;
    m_position = 0;
}

void AudioSource::pause()
{
    if (m_playing)
        m_paused = true;
}

void AudioSource::unPause()
{
    m_paused = false;
}

void AudioSource::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::onEnable()
{
    if (m_playOnAwake && !m_playing)
        play();
}

void AudioSource::onDisable()
{
    stop();
}

void AudioSource::update()
{
    if (!isPlaying() || !m_clip)
        return;
    // The sign of the pitch is dropped, so -2 advances like 2.
    m_position += static_cast<double>(time().unscaledDeltaTime()) * std::abs(m_pitch);
    double length = m_clip->length();
    if (m_position < length)
        return;
    if (m_loop && length > 0)
        m_position = std::fmod(m_position, length);
    else
        stop();
}

}
