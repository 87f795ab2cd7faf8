// AudioSource: plays one clip with pitch, volume, mute and loop; the front end's mixer reads its position.
//
// Playback advances with unscaled frame time in update(), so a headless run knows what is playing without a
// sound device. A clip that reaches its end stops unless it loops.
#pragma once

#include "AudioClip.h"
#include "Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    const AudioClipRef& clip() const { return m_clip; }
    void setClip(AudioClipRef clip) { m_clip = std::move(clip); }
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    std::uint64_t playCount() const { return m_playCount; }

    float pitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }
    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }
    // Position in the clip, in seconds of clip time.
    double position() const { return m_position; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    AudioClipRef m_clip;
    double m_position { 0 };
    std::uint64_t m_playCount { 0 };
    float m_pitch { 1 };
    float m_volume { 1 };
    bool m_mute { false };
    bool m_loop { false };
    bool m_playOnAwake { false };
    bool m_playing { false };
    bool m_paused { false };
};

}
