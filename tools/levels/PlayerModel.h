// PlayerModel: a simulated player with a person's limits, deciding one tap at a time from what the board shows.
//
// It sees only what a player sees: the springs shown on the board (their colours, which of them lie over
// which), the colours in the holder row and its room, and how many springs each spawner still holds (the
// count at its foot); never the colours still to come. It plans a few taps ahead at most (its lookahead),
// over the springs it can see — a spring it frees by tapping the one over it counts, a spring still to come
// does not — and prefers taps that complete a colour in the row, then ones that join a colour there; the
// better players also count the springs of each colour they can see on the board. At a
// given rate it makes a mistake instead: it taps some other free spring. It taps at a human pace: each tap
// comes a think time after the one before (a base time, varied from tap to tap).
//
// All its chances come from its own seeded generator, so a player of a given skill and seed decides the same
// taps on the same board every time. The drivers (ModelPlay on the solver's model, ScenePlay in the shipped
// scene) build the view and make the taps; the player never touches a game.
#pragma once

#include "Puzzle.h"
#include "SplitMix.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct Skill {
    std::string name;
    // How many taps ahead it plans (1 to 3).
    int lookahead { 1 };
    // Whether it weighs a colour in the row by the springs of that colour it can see on the board (a colour
    // the board can complete is less of a worry than one it cannot), or by the row alone.
    bool readsBoard { false };
    // The share of its taps that go to some other free spring than the one it planned.
    double mistakeRate { 0.05 };
    // Seconds from one tap to the next, and how much that varies (the spread of its logarithm).
    double thinkSeconds { 1.0 };
    double thinkSpread { 0.3 };
};

// From the least to the most skilled: "beginner", "casual", "regular", "expert".
const std::vector<Skill>& skillLevels();

struct ShownSpring {
    int spawner { 0 };
    int colour { 0 };
    // The shown springs lying over this one (spawner bits); 0 when it can be tapped.
    std::uint32_t coveredBy { 0 };
};

// The board between two taps, as a player sees it.
struct TableView {
    std::vector<ShownSpring> shown;
    // Springs of each colour standing in the row or flying there (a trio merging has left it).
    std::array<int, kColourCount> row {};
    // Places of the row springs can use.
    int capacity { kRowSlots };

    int rowSize() const;
};

class PlayerModel {
public:
    PlayerModel(Skill skill, std::uint64_t seed);

    const Skill& skill() const { return m_skill; }
    // The spawner (0-based) to tap now, or nothing when no shown spring is free to tap.
    std::optional<int> decide(const TableView& view);
    // Seconds before its next tap, drawn anew for every tap.
    double thinkTime();

private:
    Skill m_skill;
    SplitMix m_random;
};

}
