// SplitMix: a tiny 64-bit random generator whose sequence is the same on every platform and library, so a
// seed written into a level file always regenerates that level.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace levels {

class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. bound-1 (bound > 0).
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    // [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return unit() < probability; }
    // One of the options, each as likely as its weight (weights above 0).
    template<class T>
    T pick(const std::vector<std::pair<T, double>>& options)
    {
        double total = 0;
        for (const auto& [option, weight] : options)
            total += weight;
        double at = unit() * total;
        for (const auto& [option, weight] : options) {
            if (at < weight)
                return option;
            at -= weight;
        }
        return options.back().first;
    }

private:
    std::uint64_t m_state;
};

}
