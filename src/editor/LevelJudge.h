// LevelJudge: what the level editor says of a layout, and how simulated players fare on it.
//
// The one seam between the editor and the level tools: the verdict is the verifier's (the shipped gameplay
// scene probed for who covers whom, the solver, the reason a level cannot be won), and the measure is the
// simulated players' first-try wins. Both build a World of their own, so they may run on a worker thread while the
// game's World runs (VerdictWorker does). A layout here is a draft: it may have no spawner yet and colours
// not in threes, which the verdict says instead of refusing.
//
// A solvable level's judgement carries the text of its level file with the winning order as certificate,
// read back and verified as written: the one text the editor saves as a shipped level.
#pragma once

#include "content/LevelLayout.h"
#include "levels/LevelFile.h"

#include "engine/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// NotPlayable: winnable in the model, but a finger could not play the board as it stands (a spring off the
// play area, or one that cannot be tapped once nothing lies over it). BoardTrouble: the board could not be
// read at all (it did not settle, or the check itself failed).
enum class Standing { Empty, Solvable, NotSolvable, NotPlayable, Undecided, BoardTrouble };

// "Solvable", "Not solvable", ... as the editor's verdict line shows it.
const char* standingName(Standing standing);

struct Judgement {
    Standing standing { Standing::Empty };
    // Why it cannot be won (or what went wrong); empty when solvable.
    std::string reason;
    int taps { 0 };
    int springs { 0 };
    int colours { 0 };
    int coverPairs { 0 };
    int difficulty { 0 };
    // The winning order, 0-based spawner indices; empty unless solvable.
    std::vector<int> certificate;
    // Per spawner: those whose springs lie over its spring, and those whose springs lie on its spot.
    std::vector<std::uint32_t> coveredBy;
    std::vector<std::uint32_t> spotBlockedBy;
    // The level file with its certificate, verified as written; empty unless solvable.
    std::string provenText;
};

// `keep`: the fields of the file the layout came from that stay (its difficulty label).
Judgement judgeLayout(const content::LevelLayout& layout, const levels::LevelExtras& keep = {});

struct Measurement {
    int players { 0 };
    // Share of the players who won on their first try, 0 to 1.
    double firstTryWins { 0 };
    // Who played it, as the editor names them ("simulated players").
    std::string who;
    // The first-try share of each skill: "beginner 30%, casual 30%, regular 60%, expert 50%".
    std::string bySkill;
};

// The population's first try on the layout, each player in the shipped gameplay scene through a finger's taps
// (levels/Population.h), `threads` Worlds at once; an error when there is nothing to play, the board cannot be
// played, or an attempt broke.
engine::Result<Measurement> measureLayout(const content::LevelLayout& layout, int threads);

}
