// ScenePuzzle: a level as it stands part-way through play in a running gameplay scene, as the solver sees
// it: what each spawner still holds, in the order it will come out, with the relations of the level's own
// puzzle (who covers whom and whose spot whose spring lies on hold for every spring of a spawner).
//
// Read at a moment between taps with nothing in the holder row, such as just after a continue: the board at
// rest, no spring in flight. A spawner's queue is its shown spring (if one lies on its spot) followed by its
// waiting colours; a spawner that holds springs but shows none waits for its spot.
#pragma once

#include "Puzzle.h"

#include "engine/Result.h"

namespace engine {
class World;
}

namespace levels {

engine::Result<Puzzle> puzzleOfScene(engine::World& world, const Puzzle& level);

}
