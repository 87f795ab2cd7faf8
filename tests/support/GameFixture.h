// GameFixture: a World with the real gameplay board, stepped by a HeadlessRunner at 60 frames per second,
// with the log captured.
//
// Either the gameplay scene's board with its result panels, built by the scene's own steps (buildBoard,
// optionally with more objects built in the same pass), or a whole level through the shipped "MainGamePlay"
// scene from the repository's data/levels (loadLevel). Slot and marker helpers count
// from 1 as the scene names them.
#pragma once

#include "content/LevelLayout.h"
#include "content/GameBoard.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace play {
class SpringAccounting;
}

class GameManager;
class Slot;
class SlotControl;
class SlotManager;
class TimerSystem;

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    static std::filesystem::path repositoryData();

    // The board of the gameplay scene; `more` runs in the same build pass (locks, spawners, …).
    void buildBoard(const std::function<void()>& more = {});
    // Builds the board and places a layout on it.
    void buildLevel(const content::LevelLayout& layout);
    // The whole scene for a level file: "MyLevel" set, the scene loaded, one frame stepped.
    void loadLevel(int level, const std::filesystem::path& dataDir = repositoryData());

    Slot& slot(int number) const;
    glm::vec3 marker(int number) const;
    // The marker number a slot stands on (0: none).
    int markerOf(int slotNumber) const;
    GameManager& manager() const;
    SlotManager& slotManager() const;
    SlotControl& slotControl() const;
    TimerSystem& timer() const;

    // Marks a slot as holding a landed spring of that colour (no spring object), as the row sees it.
    void occupy(int number, const std::string& color);

    void step(int frames = 1) { runner->step(frames); }
    void stepSeconds(double seconds) { runner->stepSeconds(seconds); }

    engine::CapturingLog log;
    std::unique_ptr<engine::World> world;
    // Set by loadLevel: the spring-accounting check over the level's frames; a breach fails the test.
    std::shared_ptr<play::SpringAccounting> accounting;
    std::unique_ptr<engine::HeadlessRunner> runner;
    content::Board board;
};
