// ParticleEffect: a burst of coloured quads thrown from the object, simulated in game time.
//
// play() emits `count` particles at once in random directions at `speed`, with `gravity` pulling them and
// each fading over `lifetime`. The effect is playing while any particle lives; play() during a burst starts
// a fresh one. Particles live in world space, so moving the object does not drag a burst along.
#pragma once

#include "Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
};

class ParticleEffect final : public Component {
public:
    glm::vec4 color { 1, 0.9f, 0.3f, 1 };
    int count { 24 };
    float speed { 3 };
    float lifetime { 0.6f };
    float size { 0.12f };
    glm::vec3 gravity { 0, -6, 0 };
    bool playOnAwake { false };

    void play();
    void stop();
    bool isPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    std::uint64_t playCount() const { return m_plays; }
    // The particle's colour alpha: the effect's alpha fading to 0 over the lifetime.
    float alphaOf(const Particle& particle) const;

    void start() override;
    void update() override;

private:
    std::vector<Particle> m_particles;
    std::uint64_t m_plays { 0 };
};

}
