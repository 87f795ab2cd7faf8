// EnergyLadder: the eleven stages of the gem event: the energy each needs and what it pays.
//
// Shared by the level's after-win check (EnergySystem) and the menu's ladder (CollectThingsSystem). After the
// last stage the ladder starts again at stage 0.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct EnergyLadder {
    enum class Reward { Money, Punch, Timer, Key };
    struct Stage {
        int energyNeeded;
        Reward reward;
        int amount;
    };
    static constexpr int StageCount = 11;
    static constexpr std::array<Stage, StageCount> Stages { {
        { 20, Reward::Money, 100 },
        { 85, Reward::Punch, 1 },
        { 155, Reward::Timer, 1 },
        { 215, Reward::Key, 1 },
        { 315, Reward::Money, 200 },
        { 385, Reward::Key, 2 },
        { 415, Reward::Punch, 2 },
        { 450, Reward::Money, 300 },
        { 500, Reward::Timer, 2 },
        { 550, Reward::Punch, 3 },
        { 600, Reward::Money, 400 },
    } };

    static bool isStage(int stage) { return stage >= 0 && stage < StageCount; }
    // The energy a stage needs; 0 for a number that is no stage.
    static int threshold(int stage) { return isStage(stage) ? Stages[static_cast<std::size_t>(stage)].energyNeeded : 0; }
    static int next(int stage) { return stage + 1 >= StageCount ? 0 : stage + 1; }
    // "Money", "Punch", "Timer" or "Key".
    static std::string_view rewardName(Reward reward);
    // The store key of a booster reward; empty for coins.
    static std::string_view boosterKey(Reward reward);
    // "100" for coins, "x 2" for boosters.
    static std::string rewardText(const Stage& stage);
};
