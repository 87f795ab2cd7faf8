// ParticleEffect: a burst of coloured quads thrown from the object, simulated in game time.
//
// play() emits `count` particles at once in random directions at `speed`, with `gravity` pulling them and
// each fading over `lifetime`. The effect is playing while any particle lives; play() during a burst starts
// a fresh one. Particles live in world space, so moving the object does not drag a burst along. With a
// `rate`, the object also sheds that many particles a second of game time from wherever it is, which leaves
// a trail behind a moving object. With `colors`, particle n takes colour n of the set in turn (confetti);
// otherwise every particle takes `color`.
#pragma once

#include "Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    std::uint32_t tint { 0 };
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
    // Particles a second shed while the component runs; 0 sheds none.
    float rate { 0 };
    std::vector<glm::vec4> colors;

    void play();
    void stop();
    bool isPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    std::uint64_t playCount() const { return m_plays; }
    // The particle's alpha: its colour's alpha fading to 0 over the lifetime.
    float alphaOf(const Particle& particle) const;
    // The particle's colour from the set (or `color`), with alphaOf as its alpha.
    glm::vec4 colorOf(const Particle& particle) const;

    void start() override;
    void update() override;

private:
    float fadeOf(const Particle& particle) const;
    const glm::vec4& tintOf(const Particle& particle) const;
    void emit(std::uint32_t tint);
    void shed(float dt);

    std::vector<Particle> m_particles;
    std::uint64_t m_plays { 0 };
    std::uint32_t m_emitted { 0 };
    float m_owed { 0 };
};

}
