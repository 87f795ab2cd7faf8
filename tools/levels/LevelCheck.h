// LevelCheck: what a level editor shows for a layout as it is being edited, at once — whether it can be played
// and won and, if not, why (colour totals not in threes, a spring no tap can ever reach, a dead end in every
// order), the least number of taps, who lies over whom and whose spot holds whom; and, for its "measure"
// action, the population's first-try win rate on the shipped scene.
//
// It takes a layout in memory (no file needed): the game's own loader checks the layout's written text, the
// probe builds the shipped scene with it, the solver works on what the probe read. Nothing here prints; the
// caller shows the fields (summary() gives one line of them).
#pragma once

#include "Population.h"
#include "SceneProbe.h"
#include "Solver.h"

#include "content/LevelLayout.h"

#include <string>
#include <vector>

namespace levels {

struct LayoutCheck {
    // What the game's loader says of the layout's text (the same messages a level file gets).
    std::vector<content::LevelLoadError> formatProblems;
    // Who covers whom, whose spot holds whom, and what a player could not do on the board.
    ProbeResult board;
    // The verdict with its reason, and a winning order of taps (its length is the least number of taps).
    SolveResult solved;

    bool playable() const { return formatProblems.empty() && board.playable(); }
    bool winnable() const { return playable() && solved.verdict == Verdict::Solvable; }
    int taps() const { return static_cast<int>(solved.certificate.size()); }
    // "winnable in 24 taps; 3 springs under others" or the first reason it is not.
    std::string summary() const;
};

LayoutCheck checkLayout(const content::LevelLayout& layout, const SolveLimits& limits = {});

// The population's measure of the layout on the shipped scene (probed first); an empty measure with a
// problem when its board cannot be played.
LevelMeasure measureLayout(const content::LevelLayout& layout, const PopulationOptions& options = {});

}
