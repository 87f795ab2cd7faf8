// MainMenuScene: the main menu "MainMenu": the menu saver and balances, the level map label, the hearts with
// their panels, the energy ladder, the mode choice and the play control.
//
// The play control starts play through the hearts (`HeartSystem.StartGame`): with no heart left and no
// infinite-hearts period it shows the out-of-hearts panel and starts the refill countdown instead of a level.
// The scene's links are checked at the end (SceneLinks).
#pragma once

#include "engine/Result.h"

namespace engine {
class World;
}

namespace content {

// The scene's content; call while the scene is being built (the registered builder does).
engine::Result<void> buildMainMenu(engine::World& world);

}
