// SceneProbe: builds a layout's real gameplay board in a headless World, lets every spawner draw its first
// spring onto its rest point, and reads off who covers whom and whose spring lies on whose spot.
//
// Cover comes from each spring's own overlap checker (CheckHeight's lists of other springs' tap targets and
// its own highest part), spot contents from the trigger events of each spawner's release volume. Every
// spring of a spawner rests where the first one rests, so what the first springs show holds for the whole
// level. The probe also checks that the checker's own verdict (CantMove) agrees with the pairwise relation.
#pragma once

#include "Puzzle.h"

#include "content/LevelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct ProbeResult {
    std::vector<std::uint32_t> coveredBy;
    std::vector<std::uint32_t> spotBlockedBy;
    // Frames stepped until every spawner had released its spring.
    int framesToSettle { 0 };
    // Empty when the scene settled and the relations are consistent.
    std::string problem;
    bool ok() const { return problem.empty(); }
};

ProbeResult probeLayout(const content::LevelLayout& layout, std::uint64_t seed = 1);
// The level as the solver sees it: springs in delivery order, the probed relations, the row's room.
Puzzle puzzleFromLayout(const content::LevelLayout& layout, const ProbeResult& probe);

}
