/*
 * Builds a World of its own around one level, steps it until the GameManager shows an outcome or
 * the frames run out, and returns that outcome as an exit code. The layout is checked first, then
 * the store is filled, the scene registered and loaded, and the runner and bot attached.
 */
#include "LevelRun.h"

#include "content/AutoplayBot.h"
#include "content/LevelLayout.h"
#include "content/MainGamePlayScene.h"
#include "game/level/GameManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <cstdio>

namespace app {

namespace {

constexpr int kFramesBetweenTaps = 10;

GameManager* findArbiter(engine::World& world)
{
    engine::GameObject* object = world.find("GameManager");
    return object ? object->getComponent<GameManager>() : nullptr;
}

}

int runLevelHeadless(int level, bool autoplay, std::uint64_t seed, const std::string& dataDir, int maxFrames)
{
    // Checked before the scene is built, so a broken file ends the run with its errors and nothing else.
    if (!content::loadLevelLayout(dataDir, level).ok()) {
        std::printf("level %d not loaded\n", level);
        // Returned before any World exists, so there is nothing to shut down.
        return LevelNotLoaded;
    }
    engine::WorldSettings settings;
    settings.seed = seed;
    engine::World world(std::move(settings));
    // Set before loadScene, so the level number is in the store when the scene starts.
    world.store().setInt("MyLevel", level);
    content::registerMainGamePlayScene(world, { dataDir });
    world.loadScene(content::kMainGamePlayScene);

    engine::HeadlessRunner runner(world);
    content::AutoplayBot bot(runner);
    int result = LevelUndecided;
    int frame = 0;
    for (; frame < maxFrames; ++frame) {
        runner.step();
        GameManager* arbiter = findArbiter(world);
        // A win is tested before a loss and takes precedence if both are set.
        if (arbiter && arbiter->won()) {
            result = LevelWon;
            break;
        }
        if (arbiter && arbiter->failedOnce) {
            result = LevelLost;
            break;
        }
        // Without autoplay the frames pass with no taps.
        if (autoplay && frame % kFramesBetweenTaps == 0)
            bot.act();
    }
    const char* outcome = result == LevelWon ? "won" : result == LevelLost ? "lost" : "undecided";
    // A break leaves frame at the index of the deciding frame, so one is added: index 119 prints
    // 120. After a full loop frame already equals maxFrames.
    std::printf("level %d %s after %d frames\n", level, outcome, frame + (result == LevelUndecided ? 0 : 1));
    world.shutdown();
    return result;
}

}
