/*
 * Runs as a small state machine, one step a frame: act() passes a row of gates, and one that stays
 * shut returns Waiting, so nothing here blocks. The gates come in order: frames since the last
 * tap, board at rest, spring tappable, screen point found. Then the press goes through the runner
 * and the slot it should claim is checked. Frame counters bound the waiting, and a problem text,
 * once set, ends the run for good.
 */
#include "CertificateBot.h"

#include "game/springs/CheckHeight.h"
#include "game/springs/CheckSpring.h"
#include "game/row/Slot.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <fmt/format.h>
#include <map>

namespace levels {

namespace {

// The release trigger waits 0.1 s after a spring leaves; a few frames more let the next one appear.
constexpr int kFramesAfterTap = 12;
// How long the next spring may stay out of reach on a board at rest before the bot gives up (2 s).
constexpr int kPatienceFrames = 120;
// How long the board may stay restless (a merge that never starts, a spring that never lands): 10 s.
constexpr int kRestlessFrames = 600;

// Locked, free and missing slots are skipped. A slot that is used but not yet placed still has its
// spring on the way, and one that is merging is about to change the row.
bool rowAtRest(engine::World& world)
{
    // Counted by colour over the whole row, neighbours or not: red, red, blue, red returns false
    // at the fourth slot, while two pairs count as rest.
    std::map<std::string, int> landed;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (!slot || slot->locked || !slot->used)
            continue;
        if (!slot->placed || slot->merginNow)
            return false;
        // Three landed of one colour: their merge is about to start.
        if (++landed[slot->usedByColor] >= 3)
            return false;
    }
    return true;
}

// Each loop catches a different moment: a spring still being drawn in, a release whose delayed
// call is pending, a mesh still shaking. The middle one covers the gap between a spring leaving
// and the next one appearing.
bool springsAtRest(engine::World& world)
{
    for (SpawnSpring* spawner : world.findObjectsOfType<SpawnSpring>())
        if (spawner->spawned())
            return false;
    for (CheckSpring* release : world.findObjectsOfType<CheckSpring>())
        if (release->isInvoking("Callit"))
            return false;
    for (SpringController* spring : world.findObjectsOfType<SpringController>())
        if (spring->springmesh && spring->springmesh->shaking)
            return false;
    return true;
}

CheckHeight* checkerOf(engine::GameObject& root)
{
    engine::Transform* column = root.transform().find("CheckingHeight");
    return column ? column->gameObject().getComponent<CheckHeight>() : nullptr;
}

// What keeps the spawner's shown spring from being tapped now, or empty when it can be.
std::string whyNotTappable(SpawnSpring& spawner)
{
    // The text completes "tap N: spawner M ..." in act(). An empty one also means spring() is not
    // null, which act() relies on when it dereferences it.
    engine::GameObject* root = spawner.spring();
    if (!root || !root->activeInHierarchy() || spawner.HowMuchSprings() < 0)
        return "shows no spring";
    SpringController* controller = root->getComponent<SpringController>();
    // mainPosition1() is set once a spring has claimed its slot; act() reads the same value to
    // tell whether a tap was taken.
    if (!controller || controller->mainPosition1())
        return "shows no spring (the last one already left)";
    if (spawner.spawned())
        return "is still drawing its spring in";
    CheckHeight* checker = checkerOf(*root);
    if (checker && checker->CantMove)
        return "shows a covered spring";
    return {};
}

}

CertificateBot::CertificateBot(engine::HeadlessRunner& runner, std::vector<int> certificate)
    : m_runner(runner)
    , m_certificate(std::move(certificate))
{
}

bool CertificateBot::boardAtRest(engine::World& world)
{
    return rowAtRest(world) && springsAtRest(world);
}

// Projects the targets to the screen and keeps the first whose pick comes back to this very
// spring, since another spring may lie in front at that point. x and y are written only on
// success.
bool CertificateBot::findTapPoint(engine::World& world, engine::GameObject& springRoot, float& x, float& y)
{
    engine::Camera* camera = engine::Camera::main(world);
    SpringController* controller = springRoot.getComponent<SpringController>();
    if (!camera || !controller || !controller->springmesh)
        return false;
    const glm::vec2 screen = world.screenSize();
    // The highest parts first: they are the ones nothing else lies over.
    std::vector<engine::GameObject*> targets;
    for (const auto& part : controller->springmesh->springParts)
        if (engine::Transform* target = part ? part->transform().find("spring") : nullptr)
            targets.push_back(&target->gameObject());
    std::stable_sort(targets.begin(), targets.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->transform().position().y > b->transform().position().y;
    });
    for (engine::GameObject* target : targets) {
        const glm::vec3 p = camera->worldToScreenPoint(target->transform().position());
        if (p.z <= camera->nearClip() || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)
            continue;
        engine::GameObject* hit = world.physics().pick({ p.x, p.y });
        TapThis* tap = hit ? hit->getComponent<TapThis>() : nullptr;
        if (tap && tap->springController && &tap->springController->gameObject() == &springRoot) {
            x = p.x;
            y = p.y;
            return true;
        }
    }
    return false;
}

SpawnSpring* CertificateBot::spawner(int index) const
{
    engine::GameObject* object = m_runner.world().find(fmt::format("SpringSpawner{}", index + 1));
    return object ? object->getComponent<SpawnSpring>() : nullptr;
}

BotStep CertificateBot::stuck(std::string problem)
{
    // The text is also the latch: act() returns Stuck for as long as it is not empty, so an empty
    // one must not be passed.
    m_problem = std::move(problem);
    return BotStep::Stuck;
}

BotStep CertificateBot::act()
{
    if (!m_problem.empty())
        return BotStep::Stuck;
    // Counted from zero at the start too, so the first tap waits like the rest: calls 1 to 11
    // return Waiting and the 12th goes on.
    ++m_framesSinceTap;
    if (m_next >= m_certificate.size())
        return BotStep::Finished;
    engine::World& world = m_runner.world();
    if (m_framesSinceTap < kFramesAfterTap)
        return BotStep::Waiting;
    if (!boardAtRest(world)) {
        if (++m_framesRestless < kRestlessFrames)
            return BotStep::Waiting;
        return stuck(fmt::format("before tap {}: the board did not come to rest in {} frames (a merge that never starts?)", m_next + 1, kRestlessFrames));
    }
    // Only an unbroken restless stretch counts: 599 such calls wait, the 600th gives up.
    m_framesRestless = 0;

    const int index = m_certificate[m_next];
    SpawnSpring* target = spawner(index);
    if (!target)
        return stuck(fmt::format("tap {}: there is no spawner {}", m_next + 1, index + 1));
    const std::string why = whyNotTappable(*target);
    float x = 0, y = 0;
    if (!why.empty() || !findTapPoint(world, *target->spring(), x, y)) {
        if (++m_framesWaitingForTarget < kPatienceFrames)
            return BotStep::Waiting;
        return stuck(fmt::format("tap {}: spawner {} {}", m_next + 1, index + 1, why.empty() ? "has no spring part the camera can pick" : why));
    }
    m_framesWaitingForTarget = 0;
    // Fetched before the tap, since the spawner may show another spring after it and the check
    // below is about the one tapped.
    engine::GameObject* root = target->spring();
    // A tap is a press in one frame and the release in the next; the press claims the slot.
    m_runner.tapAt({ x, y });
    m_framesSinceTap = 0;
    // Moved on before the check, so the refusal message prints m_next as it stands: for the first
    // tap it is already 1.
    ++m_next;
    SpringController* tapped = root ? root->getComponent<SpringController>() : nullptr;
    if (!tapped || !tapped->mainPosition1())
        return stuck(fmt::format("tap {}: the game refused the tap on spawner {} (no slot claimed)", m_next, index + 1));
    return BotStep::Tapped;
}

}
