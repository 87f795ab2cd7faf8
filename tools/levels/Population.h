// Population: a seeded population of simulated players of several skills (PlayerModel) plays a level, and the
// level's measure is what they did: the share who won at the first try, the attempts it took to win, the taps
// and the time of a first attempt, and the boosters a player needed to finish it.
//
// Each player makes a first attempt; a loss there is continued (the loss panel's continue for coins, up to
// `continues` times), and the continues it took to finish are the boosters it needed (continues + 1 for one
// that did not finish even so). A player who did not win outright tries again from the start, without
// continues, up to `maxAttempts` attempts in all. Every player and every attempt has a seed of its own, drawn
// from the population's seed and the level's number, so a measure repeats exactly.
//
// On the shipped scene (Where::Scene) each attempt is a game of its own, through the taps a finger makes;
// that is the measure the curve shows. On the solver's model (Where::Model) it is an estimate a thousand times
// faster, which the generator aims with. A caller other than coilix-levels (a level editor's "measure") calls
// measureLevel with the layout it holds.
#pragma once

#include "LevelFile.h"
#include "PlayerAttempt.h"
#include "SceneProbe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct PopulationOptions {
    enum class Where { Model, Scene };
    Where where { Where::Scene };
    int playersPerSkill { 25 };
    std::uint64_t seed { 2026 };
    int maxAttempts { 8 };
    int continues { 3 };
    // Worlds played at once (Scene only).
    int threads { 1 };
};

struct SkillMeasure {
    std::string skill;
    int players { 0 };
    double firstTryWinRate { 0 };
};

struct LevelMeasure {
    int level { 0 };
    int players { 0 };
    double firstTryWinRate { 0 };
    // Over the players who won within maxAttempts; neverWon is the share of those who did not.
    double meanAttemptsToWin { 0 };
    double neverWon { 0 };
    // Of the first attempts, to their end.
    double meanTaps { 0 };
    double meanSeconds { 0 };
    double meanBoosters { 0 };
    std::vector<SkillMeasure> bySkill;
    // Attempts that broke (the spring-accounting check, a scene that would not load), and the first report.
    int broken { 0 };
    std::string problem;

    // "first-try 0.72 attempts 1.4 never 0.00 taps 31.2 time 38.5 s boosters 0.41 (beginner 0.50 ...)".
    std::string line() const;
};

// The level's normal-mode countdown in seconds (0 for none), as the game sets it.
double countdownOf(const content::LevelLayout& layout);

// `probe` holds the layout's relations (probeLayout).
LevelMeasure measureLevel(const content::LevelLayout& layout, const ProbeResult& probe, const PopulationOptions& options);

}
