// DebugPanel: the developer's level input, built into both scenes of a developer run (--dev) and into no
// player's game.
//
//   "DebugButton"      a small "DEV" tab at the left edge under the top bar; opens the panel
//   "DebugPanel"       a card over everything: "DebugLevelInput" (a level number), "LoadLevelButton"
//                      (Cheats.LoadThisLevel: a number from 1 to the last shipped level becomes "MyLevel" and the scene reloads),
//                      "WrongLevel" (shown for a number out of range, hidden again by the next edit),
//                      "CloseDebugPanel"
//
// In a level the clock waits while the panel is open. Build it before the scene's sound wiring, which lists
// every button for the click sound.
#pragma once

namespace engine {
class GameObject;
class World;
}

class TimerSystem;

namespace content {

void buildDebugPanel(engine::World& world, engine::GameObject& canvas, TimerSystem* timer = nullptr);

}
