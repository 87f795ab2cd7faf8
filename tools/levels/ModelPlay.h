// ModelPlay: a simulated player's attempt at a level on the solver's model of it (PuzzleRules), fast enough
// for the generator to measure many candidates with a whole population.
//
// The player sees what the model shows between taps (the shown springs, who lies over whom, the row) and its
// clock is the sum of its think times. A loss is the model's (a row filled without a merge, nothing left to
// tap) or the countdown running out on that clock. A continue lays the row's springs back in their spawners,
// each behind the spring its spawner shows, as the game does, and plays on. The shipped scene is the measure
// that counts (ScenePlay); this one is its estimate, and the tests hold the two close.
#pragma once

#include "PlayerAttempt.h"
#include "PlayerModel.h"
#include "Puzzle.h"

namespace levels {

Attempt playOnModel(const Puzzle& level, PlayerModel& player, const AttemptOptions& options);

}
