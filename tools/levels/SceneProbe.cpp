/*
 * Measures a layout by running the real scene: probeLayout loads it into a headless world, steps
 * until every spawner has released a spring, then lets readCover and readSpots turn overlaps into
 * bit masks. Both readers trace a touched part back to its spawner through one map from spring
 * root to spawner index, which can be built only once the springs exist. The first problem found
 * stops the probe and is reported in the result. puzzleFromLayout then joins the masks with the
 * layout's colours and locks into a Puzzle.
 */
#include "SceneProbe.h"

#include "SpotOccupancy.h"

#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "game/springs/CheckHeight.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"
#include "game/springs/TapThis.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <map>

namespace levels {

namespace {

constexpr int kMaxSettleFrames = 600;
// After the last spring is released: the parts' delayed placing and the overlap column's refits.
constexpr int kQuietFrames = 30;

struct ProbedSpawner {
    SpawnSpring* spawner { nullptr };
    SpotOccupancy* spot { nullptr };
};

// Keeps the first match in visiting order, or null when no object has the name; the visit itself
// runs on to the end.
engine::GameObject* objectNamed(engine::World& world, const std::string& name)
{
    engine::GameObject* found = nullptr;
    world.visitAll([&](engine::GameObject& object) {
        if (!found && object.name() == name)
            found = &object;
    });
    return found;
}

// Returns one entry per expected spawner, in layout order, with null pointers for what was not
// found, so that index i stays spawner i and the caller can name the missing one. It also adds the
// SpotOccupancy listener, so it is to be called once per world and before the springs arrive.
std::vector<ProbedSpawner> findSpawners(engine::World& world, std::size_t count)
{
    std::vector<ProbedSpawner> found;
    for (std::size_t i = 0; i < count; ++i) {
        ProbedSpawner probed;
        if (engine::GameObject* object = objectNamed(world, fmt::format("SpringSpawner{}", i + 1))) {
            probed.spawner = object->getComponent<SpawnSpring>();
            if (engine::Transform* point = object->transform().find("SpawnPoint"))
                probed.spot = &point->gameObject().addComponent<SpotOccupancy>();
        }
        found.push_back(probed);
    }
    return found;
}

// Which spawner a tap target's spring came from, or -1.
int ownerOf(const TapThis* target, const std::map<const engine::GameObject*, int>& roots)
{
    if (!target || !target->springController)
        return -1;
    // The map is keyed by the spring's root object, so this matches only when the controller sits
    // on that root.
    auto it = roots.find(&target->springController->gameObject());
    return it == roots.end() ? -1 : it->second;
}

// Null when the spawner has no spring, the spring has no such child, or the child has no checker;
// readCover reports all three alike.
CheckHeight* checkerOf(const SpawnSpring& spawner)
{
    engine::GameObject* root = spawner.spring.get();
    engine::Transform* column = root ? root->transform().find("CheckingHeight") : nullptr;
    return column ? column->gameObject().getComponent<CheckHeight>() : nullptr;
}

void readCover(const std::vector<ProbedSpawner>& spawners, const std::map<const engine::GameObject*, int>& roots, ProbeResult& result)
{
    for (std::size_t j = 0; j < spawners.size(); ++j) {
        CheckHeight* checker = checkerOf(*spawners[j].spawner);
        if (!checker) {
            result.problem = fmt::format("spawner {}: its spring has no overlap checker", j + 1);
            return;
        }
        // Brings the lists, highestYSameId and CantMove up to date together, since they are
        // compared with each other below.
        checker->recomputeCover();
        // The lowest float marks a spawner with no part in the lists, so it can never count as
        // covering.
        std::vector<float> highest(spawners.size(), std::numeric_limits<float>::lowest());
        // The two lists are read as pairs by index; the shorter length keeps both reads in range.
        const std::size_t n = std::min(checker->differentIdObjects.size(), checker->differentIdObjectsTapThis.size());
        for (std::size_t k = 0; k < n; ++k) {
            const int owner = ownerOf(checker->differentIdObjectsTapThis[k].get(), roots);
            engine::GameObject* object = checker->differentIdObjects[k].get();
            if (owner < 0 || !object || static_cast<std::size_t>(owner) == j)
                continue;
            // A spring may appear with several parts, and its highest one decides.
            highest[static_cast<std::size_t>(owner)] = std::max(highest[static_cast<std::size_t>(owner)], object->transform().position().y);
        }
        std::uint32_t covers = 0;
        // Equal height counts as covering. If this spring's highest part is at 1.0, a spring with
        // parts at 0.8 and 1.2 covers it and one that reaches 0.9 does not.
        for (std::size_t i = 0; i < spawners.size(); ++i)
            if (i != j && highest[i] > std::numeric_limits<float>::lowest() && highest[i] >= checker->highestYSameId)
                covers |= bit(static_cast<int>(i));
        result.coveredBy[j] = covers;
        // Guards the pairwise reading: a part that decides the checker's verdict but could not be
        // traced to a spawner shows up here as a mismatch.
        if ((covers != 0) != checker->CantMove) {
            result.problem = fmt::format("spawner {}: the overlap checker says {} but its lists say {}", j + 1,
                checker->CantMove ? "covered" : "free", covers ? "covered" : "free");
            return;
        }
    }
}

void readSpots(const std::vector<ProbedSpawner>& spawners, const std::map<const engine::GameObject*, int>& roots, ProbeResult& result)
{
    for (std::size_t j = 0; j < spawners.size(); ++j) {
        if (!spawners[j].spot) {
            result.problem = fmt::format("spawner {}: no release volume \"SpawnPoint\"", j + 1);
            return;
        }
        std::uint32_t blockers = 0;
        // Several colliders of one spring set the same bit, and the spawner's own spring is left
        // out because it is meant to lie there.
        for (const auto& collider : spawners[j].spot->inside) {
            if (!collider)
                continue;
            const int owner = ownerOf(collider->gameObject().getComponent<TapThis>(), roots);
            if (owner >= 0 && static_cast<std::size_t>(owner) != j)
                blockers |= bit(owner);
        }
        result.spotBlockedBy[j] = blockers;
    }
}

}

ProbeResult probeLayout(const content::LevelLayout& layout, std::uint64_t seed)
{
    ProbeResult result;
    const std::size_t count = layout.spawners.size();
    result.coveredBy.assign(count, 0);
    result.spotBlockedBy.assign(count, 0);

    engine::WorldSettings settings;
    settings.seed = seed;
    engine::World world(std::move(settings));
    // The shipped gameplay scene, playing this layout as its level (any number the scene places itself).
    const int level = layout.level >= 1 && layout.level <= content::kOwnLayoutCount ? layout.level : 1;
    auto library = std::make_shared<content::LevelLibrary>();
    library->setLayout(level, layout);
    content::GameSceneOptions options;
    options.levels = library;
    content::storePlayerAtLevel(world.store(), level);
    content::registerGameScenes(world, options);
    if (auto loaded = world.loadScene(content::kMainGamePlayScene); !loaded) {
        result.problem = loaded.error();
        world.shutdown();
        return result;
    }
    engine::HeadlessRunner runner(world);
    // The load takes effect at the end of this frame; the spawners start in the next, after the listeners
    // below are in place.
    runner.step();
    std::vector<ProbedSpawner> spawners = findSpawners(world, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!spawners[i].spawner) {
            result.problem = fmt::format("spawner {} was not built", i + 1);
            world.shutdown();
            return result;
        }
    }

    // True once each spawner has a spring and its spawned flag is down again. With no spawners it
    // is true at once.
    auto released = [&] {
        return std::all_of(spawners.begin(), spawners.end(), [](const ProbedSpawner& p) { return p.spawner->spring && !p.spawner->spawned; });
    };
    int frames = 0;
    while (!released() && frames < kMaxSettleFrames) {
        runner.step();
        ++frames;
    }
    result.framesToSettle = frames;
    // Asked again because the loop also ends at the frame limit; a release on the very last frame
    // still passes.
    if (!released()) {
        result.problem = fmt::format("the springs did not come to rest within {} frames", kMaxSettleFrames);
        world.shutdown();
        return result;
    }
    runner.step(kQuietFrames);

    // Filled only now, as the spring pointers are set during the run. The keys are plain pointers,
    // so the map is used before the world shuts down.
    std::map<const engine::GameObject*, int> roots;
    for (std::size_t i = 0; i < count; ++i)
        roots[spawners[i].spawner->spring.get()] = static_cast<int>(i);
    readCover(spawners, roots, result);
    // After a cover problem the spots are not read and spotBlockedBy stays all zero.
    if (result.ok())
        readSpots(spawners, roots, result);
    world.shutdown();
    return result;
}

// Expects a probe that is ok(): the masks are copied as they are, and the zeros of a failed probe
// would read as no relation.
Puzzle puzzleFromLayout(const content::LevelLayout& layout, const ProbeResult& probe)
{
    Puzzle puzzle;
    for (const auto& spawner : layout.spawners) {
        // SpringColors<N> comes out first, SpringColors1 last.
        std::vector<int> queue;
        for (auto it = spawner.colors.rbegin(); it != spawner.colors.rend(); ++it)
            queue.push_back(static_cast<int>(*it));
        puzzle.springs.push_back(std::move(queue));
    }
    puzzle.coveredBy = probe.coveredBy;
    puzzle.spotBlockedBy = probe.spotBlockedBy;
    // Each lock takes one place, so two locks leave a capacity of 4.
    puzzle.capacity = kRowSlots - static_cast<int>(layout.locks.size());
    puzzle.normalise();
    return puzzle;
}

}
