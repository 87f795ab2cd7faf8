// GameBoard: the board step of the gameplay scene "MainGamePlay": the holder row with its markers, the punch
// slot, the level arbiter and timer, the board's sounds, the camera and the canvas; and the placing of a
// level's spawners and locks on it.
//
// The gameplay scene's builder (MainGamePlayScene) runs these steps; a test or tool that needs only a board
// runs the same steps, so what it plays on is what the player plays on. The result panels and the rest of
// the level's controls are the scene's further steps.
#pragma once

#include "LevelLayout.h"

#include "engine/Handle.h"

#include <array>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class KeyValueStore;
class World;
}

class AddpLUSoNE;
class GameManager;
class Slot;
class SlotControl;
class SlotManager;
class TimerSystem;

namespace content {

inline constexpr int kRowSlots = 6;
inline constexpr float kRowZ = -5.5f;
inline constexpr float kRowFirstX = -3.0f;

// Where marker "Pos<n>" stands (n = 1..7).
glm::vec3 rowMarkerPoint(int number);

struct Board {
    engine::Ref<engine::GameObject> arena;
    engine::Ref<SlotControl> slotControl;
    engine::Ref<SlotManager> slotManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<TimerSystem> timer;
    engine::Ref<AddpLUSoNE> plusOne;
    // MainPosition1..7 and Pos1..7; index 0 is number 1. The seventh slot starts hidden.
    std::array<engine::Ref<Slot>, 7> slots;
    std::array<engine::Ref<engine::GameObject>, 7> markers;
    engine::Ref<Slot> punch;
    engine::Ref<engine::GameObject> canvas;
    // Holds the spawners' count badges, on the canvas.
    engine::Ref<engine::GameObject> springCounts;
};

// The level the scene plays: "MyLevel", at least 1.
int currentLevel(const engine::KeyValueStore& store);

// Builds the board objects; call while a scene is being built (World::build or a scene builder).
Board buildBoard(engine::World& world);
// The board of a built gameplay scene, found by its objects' names (empty references where one is missing).
Board findBoard(engine::World& world);
// Places a checked layout on a built board: spawners, locks, and the timer's values.
void placeLevel(engine::World& world, Board& board, const LevelLayout& layout);

}
