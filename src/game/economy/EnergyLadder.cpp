/*
 * Turns a reward into its name, store key or label from the argument alone, without touching the
 * store.
 */
#include "game/economy/EnergyLadder.h"
#include "game/state/StoredKeys.h"

std::string_view EnergyLadder::rewardName(Reward reward)
{
    switch (reward) {
    case Reward::Money:
        return "Money";
    case Reward::Punch:
        return "Punch";
    case Reward::Timer:
        return "Timer";
    case Reward::Key:
        return "Key";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // a reward that lacks a case.
    return {};
}

std::string_view EnergyLadder::boosterKey(Reward reward)
{
    switch (reward) {
    case Reward::Punch:
        return keys::PunchPowerCounts;
    case Reward::Timer:
        return keys::WatchCounts;
    case Reward::Key:
        return keys::KeyCounts;
    case Reward::Money:
        break;
    }
    return {};
}

std::string EnergyLadder::rewardText(const Stage& stage)
{
    if (stage.reward == Reward::Money)
        return std::to_string(stage.amount);
    return "x " + std::to_string(stage.amount);
}
