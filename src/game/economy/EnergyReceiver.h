// EnergyReceiver: what an accepted tap needs from the level's energy reward (on the object "GemsSystem"):
// take an amount of energy that flies in from a world position. The energy component implements it.
#pragma once

#include <glm/vec3.hpp>

class EnergyReceiver {
public:
    virtual ~EnergyReceiver() = default;
    virtual void AddEnergy(int amount, const glm::vec3& from) = 0;
};
