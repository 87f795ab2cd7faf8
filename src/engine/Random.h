// Random: the engine's seeded random numbers (xoshiro256** seeded through splitmix64).
//
// The ranges follow the game's habits: an integer range excludes its upper end, a float range includes both.
// One instance per World, so a seed makes a whole run repeatable.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return m_seed; }

    std::uint64_t next();
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the ends may come in either order.
    float range(float minInclusive, float maxInclusive);
    // [0, 1].
    float value();
    // A point uniformly inside the unit circle.
    glm::vec2 insideUnitCircle();

private:
    std::uint64_t m_state[4] {};
    std::uint64_t m_seed { 0 };
};

}
