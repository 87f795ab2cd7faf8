/*
 * Rebuilds the solver's puzzle from a running scene: it copies the level's own puzzle for its
 * relations, then replaces the springs and the waiting bits with what the spawners hold now. The
 * scene is only read. The first thing that does not fit ends the reading with an error, so a
 * caller gets a whole puzzle or none.
 */
#include "ScenePuzzle.h"

#include "game/row/Slot.h"
#include "game/springs/ColorOption.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"

#include "engine/World.h"

#include <fmt/format.h>

namespace levels {

namespace {

engine::Result<int> colourNumber(std::string_view name, int spawner)
{
    std::optional<ColorOption> colour = colorOptionFromName(name);
    if (!colour)
        return engine::Error { fmt::format("spawner {} holds a spring of no known colour (\"{}\")", spawner + 1, name) };
    return static_cast<int>(*colour);
}

// The spring lying on the spawner's spot, or null.
SpringController* shownSpring(const SpawnSpring& spawner)
{
    engine::GameObject* root = spawner.spring();
    if (!root || root->isDestroying() || !root->activeInHierarchy())
        return nullptr;
    SpringController* controller = root->getComponent<SpringController>();
    // A spring whose mainPosition1() is set counts as no longer on the spot.
    return controller && !controller->mainPosition1() ? controller : nullptr;
}

}

engine::Result<Puzzle> puzzleOfScene(engine::World& world, const Puzzle& level)
{
    // A spring in the row would be in no spawner's queue and so drop out of the colour totals.
    // Slots marked Punch or locked are passed over.
    for (Slot* slot : world.findObjectsOfType<Slot>())
        if (!slot->Punch && !slot->locked && slot->used)
            return engine::Error { fmt::format("the holder row is not empty (\"{}\" holds a {} spring)", slot->gameObject().name(), slot->usedByColor) };

    Puzzle puzzle = level;
    puzzle.waitingAtStart = 0;
    for (int j = 0; j < level.spawnerCount(); ++j) {
        // Bit j of the relations belongs to the object numbered j + 1, so this name ties the scene
        // to the masks.
        engine::GameObject* object = world.find(fmt::format("SpringSpawner{}", j + 1));
        SpawnSpring* spawner = object ? object->getComponent<SpawnSpring>() : nullptr;
        if (!spawner)
            return engine::Error { fmt::format("the scene has no spawner {}", j + 1) };
        if (spawner->spawned())
            return engine::Error { fmt::format("spawner {} is still drawing its spring in", j + 1) };
        std::vector<int> queue;
        SpringController* shown = shownSpring(*spawner);
        if (shown) {
            auto colour = colourNumber(shown->springColor ? shown->springColor->colorName : std::string(), j);
            if (!colour)
                return engine::Error { colour.error() };
            queue.push_back(*colour);
        }
        // The queue is consumed from its end.
        const auto& waiting = spawner->SpringColors();
        // With A shown and {B, C, D} waiting, the queue becomes A, D, C, B.
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
            auto colour = colourNumber(*it, j);
            if (!colour)
                return engine::Error { colour.error() };
            queue.push_back(*colour);
        }
        if (static_cast<int>(queue.size()) > kMaxSpringsPerSpawner)
            return engine::Error { fmt::format("spawner {} holds {} springs, more than the solver takes ({})", j + 1, queue.size(), kMaxSpringsPerSpawner) };
        // An empty spawner keeps its bit clear: it waits for nothing.
        if (!shown && !queue.empty())
            puzzle.waitingAtStart |= bit(j);
        puzzle.springs[static_cast<std::size_t>(j)] = std::move(queue);
    }
    return puzzle;
}

}
