// BoardDressing: the meshes that make the play field a place: the tray ("Floor") with its rim and rounded
// corners, and the holder row's bar ("Tray") with a lip in front and behind.
//
// Pure decoration: nothing here has a collider or a component the game reads, so the board's rules and
// its taps are the same with or without it. The slots' own wells are built with each slot (holderWell).
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace content {

// Dresses the arena object: field, rim and the holder row's bar spanning markers first..last (x), at rowZ.
void dressBoard(engine::GameObject& arena, float rowFirstX, float rowLastX, float rowZ);
// The well a holder slot's spring lands in, under a slot object (its "Pad").
void addHolderWell(engine::GameObject& slot);
// A place of the row while it is closed ("ClosedPlace"): a shallow socket in the bar at `at`, just under the
// floor of the well that opens there, which covers it then. The row reads as its places and one more to
// open, not as a gap.
void addClosedPlace(engine::GameObject& arena, glm::vec3 at);

}
