/*
 * Sets up a fixed-seed World with its runner for each test, then fills it either with a board
 * built in one pass or with a level loaded as a scene. Both ways leave their objects in `board`,
 * which the slot and manager helpers dereference, so a build or load has to come first.
 */
#include "GameFixture.h"

#include "content/GameScenes.h"
#include "content/LevelFlowUi.h"

#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/level/TimerSystem.h"
#include "play/SpringAccounting.h"

#include "engine/KeyValueStore.h"
#include "support/Succeeded.h"

GameFixture::GameFixture()
{
    engine::WorldSettings settings;
    settings.seed = 7;
    world = std::make_unique<engine::World>(std::move(settings));
    runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0f / 60.0f);
}

GameFixture::~GameFixture()
{
    // The runner was made over *world, so it goes before the World shuts down.
    runner.reset();
    world->shutdown();
}

std::filesystem::path GameFixture::repositoryData()
{
    return std::filesystem::path(COILIX_SOURCE_DIR) / "data";
}

void GameFixture::buildBoard(const std::function<void()>& more)
{
    // The result panels take the canvas and manager out of `board`, so it is assigned first;
    // `more` runs last and can use both.
    world->build([&] {
        board = content::buildBoard(*world);
        content::buildResultPanels(*world, *board.canvas, *board.gameManager, {});
        if (more)
            more();
    });
}

void GameFixture::buildLevel(const content::LevelLayout& layout)
{
    buildBoard([&] { content::placeLevel(*world, board, layout); });
}

void GameFixture::loadLevel(int level, const std::filesystem::path& dataDir)
{
    content::storePlayerAtLevel(world->store(), level);
    content::registerGameScenes(*world, content::gameSceneOptions(dataDir));
    // A whole level is played as the game plays it: every frame's springs must add up.
    accounting = play::SpringAccounting::watch(*runner, [](const play::Breach& breach) { ADD_FAILURE() << breach.report(); });
    EXPECT_TRUE(testing_support::succeeded(world->loadScene(content::kMainGamePlayScene)));
    step();
    board = content::findBoard(*world);
}

Slot& GameFixture::slot(int number) const
{
    // Slot 1 is index 0. Number 0 wraps to a huge index, which at() refuses.
    return *board.slots.at(static_cast<std::size_t>(number - 1));
}

glm::vec3 GameFixture::marker(int number) const
{
    return content::rowMarkerPoint(number);
}

int GameFixture::markerOf(int slotNumber) const
{
    const glm::vec3 at = slot(slotNumber).transform().position();
    for (int n = 1; n <= 7; ++n) {
        // Positions are floats, so a slot counts as on a marker within 1e-4 units, not on exact
        // equality.
        if (glm::length(at - marker(n)) < 1e-4f)
            return n;
    }
    return 0;
}

GameManager& GameFixture::manager() const { return *board.gameManager; }
SlotManager& GameFixture::slotManager() const { return *board.slotManager; }
SlotControl& GameFixture::slotControl() const { return *board.slotControl; }
TimerSystem& GameFixture::timer() const { return *board.timer; }

void GameFixture::occupy(int number, const std::string& color)
{
    Slot& s = slot(number);
    s.used = true;
    s.usedByColor = color;
    s.placed = true;
}
