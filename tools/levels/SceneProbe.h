// SceneProbe: builds a layout's real gameplay board in a headless World, lets every spawner draw its first
// spring onto its rest point, and reads off who covers whom and whose spring lies on whose spot.
//
// Cover comes from each spring's own overlap checker (CheckHeight's lists of other springs' tap targets and
// its own highest part), spot contents from the trigger events of each spawner's release volume. Every
// spring of a spawner rests where the first one rests, so what the first springs show holds for the whole
// level. The probe also checks that the checker's own verdict (CantMove) agrees with the pairwise relation.
//
// And it checks the board as a player meets it on a portrait screen: every part of every spring lies on the
// play area (on screen, above the holder row, under no control that takes presses), and every spring can be
// tapped where a finger would tap once nothing lies over it — a spot of its own, a finger's width across,
// where the UI pick finds nothing and the camera pick finds that spring (the springs over it set aside, the
// others in place, as the moment its last cover leaves).
#pragma once

#include "Puzzle.h"

#include "content/LevelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace levels {

struct ProbeResult {
    std::vector<std::uint32_t> coveredBy;
    std::vector<std::uint32_t> spotBlockedBy;
    // Frames stepped until every spawner had released its spring.
    int framesToSettle { 0 };
    // Empty when the scene settled and the relations are consistent.
    std::string problem;
    // What a player could not do on this board: "spawner 3: its spring reaches off the play area", ...
    std::vector<std::string> boardProblems;
    bool ok() const { return problem.empty(); }
    bool playable() const { return ok() && boardProblems.empty(); }
};

ProbeResult probeLayout(const content::LevelLayout& layout, std::uint64_t seed = 1);
// Sets a World up to play the layout in the shipped gameplay scene: the game's scenes registered with the
// layout as its level's own (a level number the scene places itself), the store a player's at that level.
// Returns the level number the scene plays it as; load kMainGamePlayScene next.
int setUpToPlay(engine::World& world, const content::LevelLayout& layout);
// The level as the solver sees it: springs in delivery order, the probed relations, the row's room.
Puzzle puzzleFromLayout(const content::LevelLayout& layout, const ProbeResult& probe);

}
