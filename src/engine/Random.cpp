/*
 * Expands one 64-bit seed into four state words and derives integers, floats and points from a
 * single stream of 64-bit draws. The results come from next(), so each one depends on how many
 * draws came before it, and adding or reordering a call shifts the results after it.
 */
#include "Random.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

}

void Random::reseed(std::uint64_t seed)
{
    m_seed = seed;
    std::uint64_t x = seed;
    for (auto& word : m_state)
        word = splitmix(x);
}

std::uint64_t Random::next()
{
    std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive)
{
    // An empty range returns before next(), so it does not advance the sequence.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened to 64 bits first, because the full int range spans 2^32 - 1, which does not fit an
    // int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

float Random::value()
{
    // 24 random bits over 2^24 - 1 so that both ends can come out.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * value();
}

glm::vec2 Random::insideUnitCircle()
{
    float angle = value() * 2.0f * std::numbers::pi_v<float>;
    // Area grows with the square of the radius, so a plain value() here would crowd the points at
    // the centre.
    float radius = std::sqrt(value());
    return { radius * std::cos(angle), radius * std::sin(angle) };
}

}
