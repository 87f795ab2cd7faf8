// MainMenuScene: the main menu "MainMenu" as the player meets it, laid out on the 1080 x 1920 canvas.
//
//   top bar        hearts (count or infinite period) with the refill countdown under it, coins, tickets,
//                  settings (from level 6)
//   "PlayPage"     the level map (ten levels from the current one, hard levels badged, the road ahead under
//                  "MainBlur" but on hard levels from 20), "PlayButton", the
//                  energy ladder (from level 21), the mode choice (from level 30), the daily-reward and race
//                  buttons (from level 6 and after the race introduction), which open their coming panels
//   "SkinsPage"    spring skins; "ShopPage" backgrounds (ShopContent)
//   bottom bar     "ShopTab", "PlayTab", "SkinsTab"
//   pop-ups        race introduction (level 7, once), energy event news (level 21), mode introduction (level
//                  30, once), settings, the exit dialog (back key), out of hearts, not enough coins
//
// Behind it all the background in use (BackGroundSystem) with its scenery. A developer run adds the debug
// level panel (DebugPanel).
// The scene's links are checked at the end (SceneLinks).
#pragma once

#include "GameScenes.h"

#include "engine/Result.h"

#include <array>

namespace engine {
class World;
}

namespace content {

// The scene's content; call while the scene is being built (the registered builder does).
engine::Result<void> buildMainMenu(engine::World& world, const GameSceneOptions& options = {});

// The close controls of the pop-ups that may stand over the menu when it opens (one-time introductions and
// news), for players' stand-ins that must clear them before they can tap what is under them.
// Topmost first: the gift and the daily-reward pop-up lie over the introductions, which lie over the energy
// ladder's claim.
inline constexpr std::array<const char*, 6> kMenuPopUpCloseControls { "CloseGift", "ClosePopUp", "RaceIntroOK", "EnergyNewsOK",
    "ModeIntroOK", "CloseYouGotThis" };

}
