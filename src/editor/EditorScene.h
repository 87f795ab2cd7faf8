// EditorScene: the level editor's scene "LevelEditor", and the editor's place in a World.
//
// installEditor makes the session (a service of the World, EditorSession), registers the scene and sends
// the loads of a play-test back to it. The scene is built by the same content code as the game: the gameplay
// scene's board step (buildBoard: the holder row, the camera, the canvas, the sounds) and the level's own
// placement (layoutTemplate), with the board's arbiter and countdown switched off, since a board being laid
// out is not played. Over it stand the editor's sheet that takes the board's presses (EditorSurface), its
// marks on the board (BoardMarks), the spawners' numbers (SpawnerTags) and its panels, all driven by the
// scene's one controller (LevelEditor).
//
// The controls, by name, as play scripts tap them and `controls` lists them:
//   tools       ToolSelect, ToolSpawner, ToolBridge, ToolAim, ToolMove, ToolErase
//   actions     Undo, Redo, Play, Replay, Measure, Save, Help
//   verdict     VerdictText ("Solvable", "Not solvable", "Checking", ...), VerdictDetail (taps, cover,
//               difficulty), VerdictReason, WinRate
//   the spring  SpawnerTitle, Spring1 .. Spring10 (in the order they come out), AddSpring, RemoveSpring,
//               SpawnerX, SpawnerZ, RestX, RestZ (typed coordinates of the selected spring's two ends)
//   colours     ColorGreen, ColorPurple, ColorRed, ColorBlue, ColorDarkBlue, ColorOrange, ColorYellow, ColorPink
//   the level   Lock1 .. Lock6, Countdown, SceneCountdown (levels 1 to 5 only), LevelTitle, EditorMessage
//   help        HelpCard (the shortcuts, EditorShortcuts.h), CloseHelp
#pragma once

#include "EditorSession.h"

#include "engine/Result.h"

#include <memory>

namespace content {
class LevelLibrary;
}

namespace engine {
class World;
}

namespace editor {

inline constexpr const char* kLevelEditorScene = "LevelEditor";
// The height of the editor's top bar and of its bottom bar, in reference pixels of the canvas: the board
// shows between them.
inline constexpr float kEditorTopBarHeight = 456;
inline constexpr float kEditorBottomBarHeight = 472;

// Call after the game's scenes are registered, on the library they play their layouts from; then load
// kLevelEditorScene.
EditorSession& installEditor(engine::World& world, SessionOptions options, std::shared_ptr<content::LevelLibrary> levels);

// The scene's content; the registered builder calls it.
engine::Result<void> buildLevelEditor(engine::World& world, EditorSession& session);

}
