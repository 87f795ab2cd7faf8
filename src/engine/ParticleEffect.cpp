#include "ParticleEffect.h"

#include "GameObject.h"
#include "Random.h"
#include "Time.h"
#include "World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A direction uniform over the sphere, from the world's seeded random numbers so a run repeats.
glm::vec3 randomDirection(Random& random)
{
    float z = random.range(-1.0f, 1.0f);
    float angle = random.range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return { r * std::cos(angle), r * std::sin(angle), z };
}

}

void ParticleEffect::play()
{
    m_particles.clear();
    m_particles.reserve(static_cast<std::size_t>(std::max(0, count)));
    glm::vec3 origin = transform().position();
    Random& random = world().random();
    for (int i = 0; i < count; ++i)
        m_particles.push_back({ origin, randomDirection(random) * speed, 0.0f });
    ++m_plays;
}

void ParticleEffect::stop()
{
    m_particles.clear();
}

float ParticleEffect::alphaOf(const Particle& particle) const
{
    return lifetime > 0 ? std::clamp(1.0f - particle.age / lifetime, 0.0f, 1.0f) * color.a : 0.0f;
}

void ParticleEffect::start()
{
    if (playOnAwake)
        play();
}

void ParticleEffect::update()
{
    if (m_particles.empty())
        return;
    float dt = time().deltaTime();
    for (auto& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

}
