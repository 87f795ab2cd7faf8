/*
 * Plays a layout up to its first settled board in a world of its own, then reads from the running
 * objects which spawner's spring lies over which and which spring takes up another's spot. With
 * those relations known, it checks that a player could see and tap each spring, through the same
 * camera and UI picks a tap uses. Spawners are known by their index in the layout throughout, and
 * a map from spring root to index turns whatever a query hits back into a spawner. The colour
 * queues come from the layout alone and are joined with the measured relations at the end to make
 * the solver's puzzle.
 */
#include "SceneProbe.h"

#include "SpotOccupancy.h"

#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "content/GameBoard.h"
#include "game/springs/CheckHeight.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"
#include "game/springs/TapThis.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiInput.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <map>

namespace levels {

namespace {

// Counted after the load frame, which is stepped before the settling loop begins.
constexpr int kMaxSettleFrames = 600;
// After the last spring is released: the parts' delayed placing and the overlap column's refits.
constexpr int kQuietFrames = 30;
// A finger's tap lands within about this share of the screen's width of where the player aims.
constexpr float kFingerReach = 0.025f;
// The UI is asked about every this many parts of a spring, besides its outermost ones.
constexpr std::size_t kPartsBetweenLooks = 16;
// What stays clear at the screen's edges.
constexpr float kScreenMargin = 0.02f;
// The holder row's far edge (its tray is 1.7 deep): springs stand beyond it on screen.
constexpr float kRowFarEdge = content::kRowZ + 0.85f;
// Pointers into the probed world, which owns both objects, so they are of no use after its
// shutdown. `spot` stays null when the spawner has no "SpawnPoint" child.
struct ProbedSpawner {
    SpawnSpring* spawner { nullptr };
    SpotOccupancy* spot { nullptr };
};

engine::GameObject* objectNamed(engine::World& world, const std::string& name)
{
    return world.findIncludingInactive(name);
}

// Returns `count` entries even when objects are missing, with null pointers in the gaps, so that
// entry i stays the spawner numbered i + 1. It adds a component to each spawn point it finds, so
// it is meant to run once per world.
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
    // A spring outside the map, such as one delivered after the map was built, belongs to nobody
    // and is passed over by the callers.
    auto it = roots.find(&target->springController->gameObject());
    return it == roots.end() ? -1 : it->second;
}

// Null when the spawner shows no spring or its spring has no "CheckingHeight" child with the
// component, so callers must test the result.
CheckHeight* checkerOf(const SpawnSpring& spawner)
{
    engine::GameObject* root = spawner.spring();
    engine::Transform* column = root ? root->transform().find("CheckingHeight") : nullptr;
    return column ? column->gameObject().getComponent<CheckHeight>() : nullptr;
}

// For each spawner, takes the highest part of every other spring that its checker lists and
// compares it with the spring's own highest part. With the own top at 1.0, a neighbour listed at
// 0.4 and 1.2 covers it, while one listed only at 0.6 does not. The first problem ends the reading
// and leaves the later entries at zero.
void readCover(const std::vector<ProbedSpawner>& spawners, const std::map<const engine::GameObject*, int>& roots, ProbeResult& result)
{
    for (std::size_t j = 0; j < spawners.size(); ++j) {
        CheckHeight* checker = checkerOf(*spawners[j].spawner);
        if (!checker) {
            result.problem = fmt::format("spawner {}: its spring has no overlap checker", j + 1);
            return;
        }
        checker->recomputeCover();
        // The lowest float marks a spawner with no part in the column, which the comparison below
        // must tell apart from a part that lies low.
        std::vector<float> highest(spawners.size(), std::numeric_limits<float>::lowest());
        // Entry k of one list is read together with entry k of the other, so the shorter one sets
        // the bound.
        const std::size_t n = std::min(checker->differentIdObjects.size(), checker->differentIdObjectsTapThis.size());
        for (std::size_t k = 0; k < n; ++k) {
            const int owner = ownerOf(checker->differentIdObjectsTapThis[k].get(), roots);
            engine::GameObject* object = checker->differentIdObjects[k].get();
            if (owner < 0 || !object || static_cast<std::size_t>(owner) == j)
                continue;
            highest[static_cast<std::size_t>(owner)] = std::max(highest[static_cast<std::size_t>(owner)], object->transform().position().y);
        }
        std::uint32_t covers = 0;
        // Equal height counts as covering.
        for (std::size_t i = 0; i < spawners.size(); ++i)
            if (i != j && highest[i] > std::numeric_limits<float>::lowest() && highest[i] >= checker->highestYSameId)
                covers |= bit(static_cast<int>(i));
        result.coveredBy[j] = covers;
        // The mask is worked out here while CantMove is the game's own verdict. If they disagree
        // the probe fails, rather than hand the solver a relation that the game does not play by.
        if ((covers != 0) != checker->CantMove) {
            result.problem = fmt::format("spawner {}: the overlap checker says {} but its lists say {}", j + 1,
                checker->CantMove ? "covered" : "free", covers ? "covered" : "free");
            return;
        }
    }
}

// A spot is blocked by another spring with at least one collider inside the release volume;
// several parts of one spring set the same bit. The spawner's own spring rests there and is left
// out. Height plays no part, so this relation can differ from the cover relation.
void readSpots(const std::vector<ProbedSpawner>& spawners, const std::map<const engine::GameObject*, int>& roots, ProbeResult& result)
{
    for (std::size_t j = 0; j < spawners.size(); ++j) {
        if (!spawners[j].spot) {
            result.problem = fmt::format("spawner {}: no release volume \"SpawnPoint\"", j + 1);
            return;
        }
        std::uint32_t blockers = 0;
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

// The tap targets of a spawner's shown spring.
std::vector<engine::BoxCollider*> tapTargetsOf(const SpawnSpring& spawner)
{
    std::vector<engine::BoxCollider*> targets;
    engine::GameObject* root = spawner.spring();
    SpringController* controller = root ? root->getComponent<SpringController>() : nullptr;
    if (!controller || !controller->springmesh)
        return targets;
    // Parts without a "spring" child or a box collider are skipped, so there can be fewer targets
    // than parts.
    for (const auto& part : controller->springmesh->springParts) {
        engine::Transform* target = part ? part->transform().find("spring") : nullptr;
        if (auto* collider = target ? target->gameObject().getComponent<engine::BoxCollider>() : nullptr)
            targets.push_back(collider);
    }
    return targets;
}

// The board as a player meets it. The camera pick and the UI pick are the ones a tap takes; the many points
// of one probe are asked of the UI in one pass, as it does not change between them.
class BoardCheck {
public:
    // Keeps references to the spawners and the map, so both must outlive the check. The camera may
    // be null, and run() tests it before anything else uses it.
    BoardCheck(engine::World& world, const std::vector<ProbedSpawner>& spawners, const std::map<const engine::GameObject*, int>& roots)
        : m_world(world)
        , m_spawners(spawners)
        , m_roots(roots)
        , m_camera(engine::Camera::main(world))
        , m_ui(world)
        , m_screen(world.screenSize())
    {
    }

    // Works in three passes: geometry and camera picks for each spawner, one UI query for all the
    // points, then the answers handed back to their spawners. A spawner adds at most one problem,
    // the first reason found.
    void run(const std::vector<std::uint32_t>& coveredBy, std::vector<std::string>& problems)
    {
        if (!m_camera) {
            problems.push_back("the scene has no main camera");
            return;
        }
        // Must be set before partsOnTheArea, which compares against it. Screen y grows upwards, so
        // a part with a smaller y than this reaches over the row.
        m_rowTop = m_camera->worldToScreenPoint({ 0, 0, kRowFarEdge }).y;
        const std::size_t count = m_spawners.size();
        std::vector<std::string> why(count);
        std::vector<std::vector<glm::vec2>> parts(count), finger(count);
        for (std::size_t j = 0; j < count; ++j) {
            why[j] = partsOnTheArea(j, parts[j]);
            if (why[j].empty())
                finger[j] = fingerPoints(j, coveredBy[j], false);
        }
        // One UI pass over every point asked about.
        std::vector<glm::vec2> all;
        // The answers come back by position, so this order is a contract with the loop below: a
        // spawner's part points, then its finger points. If the first spawner has 7 and 5, it owns
        // answers 0 to 11 and the second starts at 12.
        for (std::size_t j = 0; j < count; ++j) {
            all.insert(all.end(), parts[j].begin(), parts[j].end());
            all.insert(all.end(), finger[j].begin(), finger[j].end());
        }
        const std::vector<engine::GameObject*> controls = m_ui.pickEach(all);
        std::size_t at = 0;
        for (std::size_t j = 0; j < count; ++j) {
            // `at` moves on even after a reason is found; otherwise the later spawners would read
            // their neighbours' answers.
            for (std::size_t k = 0; k < parts[j].size(); ++k, ++at)
                if (controls[at] && why[j].empty())
                    why[j] = fmt::format("lies under the control \"{}\"", controls[at]->name());
            // No finger points counts as not free. A control over the points found does not settle
            // the matter either, since another part may be clear, so the slower search that asks
            // the UI part by part runs before a problem is reported.
            bool fingerFree = !finger[j].empty();
            for (std::size_t k = 0; k < finger[j].size(); ++k, ++at)
                fingerFree = fingerFree && !controls[at];
            if (!why[j].empty())
                problems.push_back(fmt::format("spawner {}: its spring {}", j + 1, why[j]));
            else if (!fingerFree && fingerPoints(j, coveredBy[j], true).empty())
                problems.push_back(fmt::format("spawner {}: no spot of its spring a finger's width across can be tapped, even with nothing over it", j + 1));
        }
    }

private:
    // The margin is a share of the width on all three edges tested: 20 pixels at the sides and the
    // top of a screen 1000 wide. The lower edge is not tested here, as partsOnTheArea holds
    // springs above the holder row instead.
    bool onScreen(glm::vec3 p) const
    {
        const float margin = kScreenMargin * m_screen.x;
        return p.z > m_camera->nearClip() && p.x >= margin && p.x <= m_screen.x - margin && p.y <= m_screen.y - margin;
    }

    // Why a part of the spring lies off the play area, or empty. The points the UI is asked about go to
    // `points`: the spring's outermost parts on screen and every few between (the controls stand in bands
    // along the screen's edges, so a spring that reaches under one has an outermost part there).
    std::string partsOnTheArea(std::size_t j, std::vector<glm::vec2>& points) const
    {
        std::vector<glm::vec2> screen;
        for (engine::BoxCollider* target : tapTargetsOf(*m_spawners[j].spawner)) {
            const glm::vec3 p = m_camera->worldToScreenPoint(target->transform().position());
            // One part out of place is enough to reject the spring. `points` is still empty at
            // these returns, so a rejected spring adds nothing to the UI query.
            if (!onScreen(p))
                return "reaches off the screen";
            if (p.y < m_rowTop)
                return "reaches over the holder row";
            screen.emplace_back(p.x, p.y);
        }
        if (screen.empty())
            return "has no parts to tap";
        // Axis 0 gives the leftmost and rightmost parts, axis 1 the lowest and highest. With every
        // sixteenth part added below, a spring of 40 parts asks about 4 + 3 = 7 points, and a part
        // may appear twice.
        for (int axis = 0; axis < 2; ++axis) {
            auto [low, high] = std::minmax_element(screen.begin(), screen.end(), [axis](glm::vec2 a, glm::vec2 b) { return a[axis] < b[axis]; });
            points.push_back(*low);
            points.push_back(*high);
        }
        for (std::size_t k = 0; k < screen.size(); k += kPartsBetweenLooks)
            points.push_back(screen[k]);
        return {};
    }

    // The camera pick of a tap at this point, as Physics::pick takes it.
    int springAt(glm::vec2 point)
    {
        engine::RaycastHit hit;
        const std::uint32_t mask = engine::LayerMask::All & ~engine::LayerMask::of(engine::Layers::IgnoreRaycast);
        if (!m_world.physics().raycast(m_camera->screenPointToRay(point), m_camera->farClip(), hit, mask, true))
            return -1;
        // A hit on something that is no known spring gives -1, as a miss does, and that never
        // equals a spawner's index.
        return ownerOf(hit.collider->gameObject().getComponent<TapThis>(), m_roots);
    }

    // The points of a finger's whole reach around a part of the spring, the highest part first, where the
    // camera pick finds this spring with the springs over it set aside; empty when there is none. With
    // `clearOfControls` the UI pick must find nothing there too.
    std::vector<glm::vec2> fingerPoints(std::size_t j, std::uint32_t covers, bool clearOfControls)
    {
        // Only colliders that were enabled are switched off and remembered, so one that was
        // already off stays off afterwards.
        std::vector<engine::BoxCollider*> setAside;
        for (std::size_t i = 0; i < m_spawners.size(); ++i)
            if (covers & bit(static_cast<int>(i)))
                for (engine::BoxCollider* target : tapTargetsOf(*m_spawners[i].spawner))
                    if (target->enabled()) {
                        target->setEnabled(false);
                        setAside.push_back(target);
                    }
        std::vector<engine::BoxCollider*> targets = tapTargetsOf(*m_spawners[j].spawner);
        // Stable, so parts of equal height keep the spring's own order and the same board gives
        // the same points.
        std::stable_sort(targets.begin(), targets.end(), [](auto* a, auto* b) { return a->transform().position().y > b->transform().position().y; });
        // On a screen 1000 wide this is 25 pixels, so the five points below span 50 pixels each
        // way.
        const float reach = kFingerReach * m_screen.x;
        std::vector<glm::vec2> found;
        for (engine::BoxCollider* target : targets) {
            const glm::vec3 p = m_camera->worldToScreenPoint(target->transform().position());
            if (!onScreen(p))
                continue;
            const glm::vec2 at(p.x, p.y);
            std::vector<glm::vec2> points { at, at + glm::vec2(reach, 0), at - glm::vec2(reach, 0), at + glm::vec2(0, reach), at - glm::vec2(0, reach) };
            // All five points must find this spring; a single one that hits a neighbour or nothing
            // rules the part out, and the next part down is tried.
            bool lands = std::all_of(points.begin(), points.end(), [&](glm::vec2 point) { return springAt(point) == static_cast<int>(j); });
            if (lands && clearOfControls) {
                const auto controls = m_ui.pickEach(points);
                lands = std::none_of(controls.begin(), controls.end(), [](engine::GameObject* control) { return control != nullptr; });
            }
            if (lands) {
                found = std::move(points);
                break;
            }
        }
        // The search above leaves its loop by break and not by return so that this always runs. A
        // collider left off would hide its spring from the checks of the spawners that follow.
        for (engine::BoxCollider* target : setAside)
            target->setEnabled(true);
        return found;
    }

    engine::World& m_world;
    const std::vector<ProbedSpawner>& m_spawners;
    const std::map<const engine::GameObject*, int>& m_roots;
    engine::Camera* m_camera;
    engine::UiInput m_ui;
    glm::vec2 m_screen;
    float m_rowTop { 0 };
};

}

// Must run before the scene is loaded, as it registers the scenes. A level number outside 1 to
// kOwnLayoutCount plays as level 1, and the number used is returned.
int setUpToPlay(engine::World& world, const content::LevelLayout& layout)
{
    const int level = layout.level >= 1 && layout.level <= content::kOwnLayoutCount ? layout.level : 1;
    auto library = std::make_shared<content::LevelLibrary>();
    // The layout and the stored player must be given the same number, or the scene would play
    // another level's layout.
    library->setLayout(level, layout);
    content::GameSceneOptions options;
    options.levels = library;
    content::storePlayerAtLevel(world.store(), level);
    content::registerGameScenes(world, options);
    return level;
}

// Failures are told through `problem`, not thrown here, and each return shuts the world down
// first.
ProbeResult probeLayout(const content::LevelLayout& layout, std::uint64_t seed)
{
    ProbeResult result;
    const std::size_t count = layout.spawners.size();
    // Sized before the first early return, so that even a failed result can be indexed by spawner.
    result.coveredBy.assign(count, 0);
    result.spotBlockedBy.assign(count, 0);

    engine::WorldSettings settings;
    settings.seed = seed;
    engine::World world(std::move(settings));
    setUpToPlay(world, layout);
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
    // The settling test below dereferences every spawner, so a missing one has to end the probe
    // here.
    for (std::size_t i = 0; i < count; ++i) {
        if (!spawners[i].spawner) {
            result.problem = fmt::format("spawner {} was not built", i + 1);
            world.shutdown();
            return result;
        }
    }

    // A spawner is done once it has a spring and spawned() is empty again. A layout without
    // spawners passes at once, with 0 frames.
    auto released = [&] {
        return std::all_of(spawners.begin(), spawners.end(), [](const ProbedSpawner& p) { return p.spawner->spring() && !p.spawner->spawned(); });
    };
    int frames = 0;
    while (!released() && frames < kMaxSettleFrames) {
        runner.step();
        ++frames;
    }
    result.framesToSettle = frames;
    if (!released()) {
        result.problem = fmt::format("the springs did not come to rest within {} frames", kMaxSettleFrames);
        world.shutdown();
        return result;
    }
    runner.step(kQuietFrames);

    // Built only now because spring() is sure to be set for every spawner once all have released.
    std::map<const engine::GameObject*, int> roots;
    for (std::size_t i = 0; i < count; ++i)
        roots[spawners[i].spawner->spring()] = static_cast<int>(i);
    readCover(spawners, roots, result);
    if (result.ok())
        readSpots(spawners, roots, result);
    // Comes last because it needs the cover masks to know which springs to set aside, and because
    // it switches colliders off and on, which must not happen while the relations are being read.
    if (result.ok())
        BoardCheck(world, spawners, roots).run(result.coveredBy, result.boardProblems);
    world.shutdown();
    return result;
}

// The probe must come from this same layout, since spawner i's colours and relations are matched
// by index alone.
Puzzle puzzleFromLayout(const content::LevelLayout& layout, const ProbeResult& probe)
{
    Puzzle puzzle;
    for (const auto& spawner : layout.spawners) {
        // SpringColors<N> comes out first, SpringColors1 last.
        std::vector<int> queue;
        // Colours 4, 0, 2 in the layout become the queue 2, 0, 4, whose entry 0 is shown first.
        for (auto it = spawner.colors.rbegin(); it != spawner.colors.rend(); ++it)
            queue.push_back(static_cast<int>(*it));
        puzzle.springs.push_back(std::move(queue));
    }
    puzzle.coveredBy = probe.coveredBy;
    puzzle.spotBlockedBy = probe.spotBlockedBy;
    // Each lock takes one place: two locks leave 6 - 2 = 4.
    puzzle.capacity = kRowSlots - static_cast<int>(layout.locks.size());
    // Brings both relation vectors to the spawner count, so a probe without entries reads as no
    // relations.
    puzzle.normalise();
    return puzzle;
}

}
