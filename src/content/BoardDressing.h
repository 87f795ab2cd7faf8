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

}
