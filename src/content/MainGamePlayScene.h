// MainGamePlayScene: the gameplay scene "MainGamePlay": the board (holder row, markers, arbiter, timer,
// sounds, camera, result panels) and the current level's spawners and locks from its layout file.
//
// The level is "MyLevel" from the World's store (1 when unset or below 1). A layout file with any problem
// is not played: the scene then shows only a message naming the level, and the errors are in the log.
// The board can also be built on its own (tests, tools) and a layout placed on it.
#pragma once

#include "LevelLayout.h"

#include "engine/Handle.h"

#include <array>
#include <filesystem>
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

inline constexpr const char* kMainGamePlayScene = "MainGamePlay";
inline constexpr int kRowSlots = 6;
inline constexpr float kRowZ = -5.5f;
inline constexpr float kRowFirstX = -3.0f;

// Where marker "Pos<n>" stands (n = 1..7).
glm::vec3 rowMarkerPoint(int number);

struct GamePlaySceneOptions {
    // Holds levels/NNN.json.
    std::filesystem::path dataDir;
};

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
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> canvas;
};

// The level the scene plays: "MyLevel", at least 1.
int currentLevel(const engine::KeyValueStore& store);

// Builds the board objects; call while a scene is being built (World::build or a scene builder).
Board buildBoard(engine::World& world);
// Places a checked layout on a built board: spawners, locks, and the timer's values.
void placeLevel(engine::World& world, Board& board, const LevelLayout& layout);

void registerMainGamePlayScene(engine::World& world, GamePlaySceneOptions options);

}
