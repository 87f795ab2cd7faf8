// Theme: the colours the game draws with: one shared material per spring colour, and the few neutral
// materials of spring carriers and markers.
//
// Materials are made once and shared, so recolouring a spring only swaps references.
#pragma once

#include "game/springs/ColorOption.h"

#include "engine/Material.h"

namespace content {

// The surface material of a spring colour (the colour's marker tint, lit).
engine::MaterialRef springMaterial(ColorOption color);
// The grey of an unpainted spring and of hidden carriers.
engine::MaterialRef neutralMaterial();

}
