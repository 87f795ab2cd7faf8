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
    for (int i = 0; i < count; ++i)
        emit(static_cast<std::uint32_t>(i));
    ++m_plays;
}

void ParticleEffect::emit(std::uint32_t tint)
{
    m_particles.push_back({ transform().position(), randomDirection(world().random()) * speed, 0.0f, tint });
}

// Whole particles for the time that passed; the fraction left over is owed to the next frame, so the trail's
// density does not depend on the frame rate.
void ParticleEffect::shed(float dt)
{
    m_owed += rate * dt;
    for (; m_owed >= 1; m_owed -= 1)
        emit(m_emitted++);
}

void ParticleEffect::stop()
{
    m_particles.clear();
}

float ParticleEffect::fadeOf(const Particle& particle) const
{
    return lifetime > 0 ? std::clamp(1.0f - particle.age / lifetime, 0.0f, 1.0f) : 0.0f;
}

const glm::vec4& ParticleEffect::tintOf(const Particle& particle) const
{
    return colors.empty() ? color : colors[particle.tint % colors.size()];
}

float ParticleEffect::alphaOf(const Particle& particle) const
{
    return fadeOf(particle) * tintOf(particle).a;
}

glm::vec4 ParticleEffect::colorOf(const Particle& particle) const
{
    const glm::vec4& tint = tintOf(particle);
    return { glm::vec3(tint), fadeOf(particle) * tint.a };
}

void ParticleEffect::start()
{
    if (playOnAwake)
        play();
}

void ParticleEffect::update()
{
    float dt = time().deltaTime();
    if (rate > 0)
        shed(dt);
    if (m_particles.empty())
        return;
    for (auto& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

}
