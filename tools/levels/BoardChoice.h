// BoardChoice: which board a level gets from its plan — the board elements it introduces or may mix — drawn
// from a board's own random numbers, so every candidate of a level stands on the same board.
//
// A level that introduces an element gets that element plainly, with little else around it. Otherwise the first
// levels have one row, then two; after them a three-row board now and then, a board of few deep spawners now and
// then (short levels only), else a group drawn for each half of the field from those its known elements allow,
// each with a weight of how often it comes up.
#pragma once

#include "BoardShapes.h"
#include "DifficultyCurve.h"
#include "SplitMix.h"

namespace levels {

BoardRecipe chooseBoard(const LevelPlan& plan, SplitMix& random);

}
