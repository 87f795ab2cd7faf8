// Animation: named clips of keyframed properties played on an object and its children.
//
// A track names a child by path ("" for the object itself), a property and keys in seconds. Playing a clip
// samples it every frame in game time, linearly between keys; at the end the last key holds and the clip
// stops, unless it loops.
#pragma once

#include "Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { Position, Scale, Rotation, Alpha };

struct AnimationKey {
    float time;
    glm::vec4 value; // position / scale: xyz; rotation: Euler degrees xyz; alpha: x
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property { AnimatedProperty::Position };
    std::vector<AnimationKey> keys;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop { false };
    float length() const;
};

class Animation final : public Component {
public:
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;
    // Plays the named clip from its start (the first clip when no name is given); false if unknown.
    bool play(std::string_view name = {});
    void stop();
    bool isPlaying() const { return m_playing >= 0; }
    bool isPlaying(std::string_view name) const;
    const std::string& currentClip() const;
    float clipTime() const { return m_time; }
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool play) { m_playAutomatically = play; }

    void start() override;
    void update() override;
    // Applies the clip at time t without playing it (tests and tools).
    void sample(std::string_view name, float t);

private:
    void apply(const AnimationClip& clip, float t);
    std::vector<AnimationClip> m_clips;
    int m_playing { -1 };
    float m_time { 0 };
    bool m_playAutomatically { false };
};

}
