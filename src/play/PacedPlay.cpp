/*
 * Taps spring spawners in a given order and at a given pace, and tells why a tap cannot be made.
 * viewSpawner reads the scene and names the state of one spawner; readySpawners and tapSpawner
 * build on it, and PacedOrder::step uses it to choose between waiting a frame, tapping and
 * failing. PacedOrder holds the place in the order and the frame counters, while the free
 * functions keep nothing between calls. rowColours and rowSettled read the seven slots of the row.
 */
#include "play/PacedPlay.h"

#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/springs/CheckHeight.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fmt/format.h>
#include <map>

namespace play {

namespace {

SpawnSpring* spawnerNumbered(engine::World& world, int number)
{
    engine::GameObject* object = world.find(fmt::format("SpringSpawner{}", number));
    return object ? object->getComponent<SpawnSpring>() : nullptr;
}

bool covered(engine::GameObject& springRoot)
{
    engine::Transform* column = springRoot.transform().find("CheckingHeight");
    CheckHeight* checker = column ? column->gameObject().getComponent<CheckHeight>() : nullptr;
    // A spring without the column or its checker counts as uncovered.
    return checker && checker->CantMove;
}

// Why the game did not take a tap on a spring that a finger reached.
std::string refusal(engine::World& world, engine::GameObject* springRoot)
{
    // The first test that holds gives the reason, so a won level whose row is also full is
    // reported as won. A missing manager skips its tests and leaves only the covering spring and
    // the general answer.
    engine::GameObject* object = world.find("GameManager");
    GameManager* manager = object ? object->getComponent<GameManager>() : nullptr;
    if (manager && manager->won())
        return "the level is won already";
    if (manager && manager->failedOnce)
        return "the level is lost";
    if (manager && manager->timerSystem && manager->timerSystem->TimesOver)
        return "the taps are blocked (the time is up, or a panel stands over the board)";
    if (manager && manager->slotManager && !manager->slotManager->takesAnotherSpring())
        return "the row is full";
    if (springRoot && covered(*springRoot))
        return "another spring lies over it";
    return "the game did not take it";
}

int framesFor(double seconds, float frameDelta)
{
    // Rounded because the frame length is a float: 1/60 is stored slightly too large, so 0.25 s
    // comes to about 14.9999992 frames, which a plain cast would cut to 14 instead of 15.
    return static_cast<int>(std::llround(seconds / static_cast<double>(frameDelta)));
}

}

// Gives an empty text for Ready, so ask only after testing the state. The colour is named just for
// Covered and Tapped, the states viewSpawner reports with a spring at hand.
std::string SpawnerView::why() const
{
    switch (state) {
    case SpawnerState::Ready:
        return {};
    case SpawnerState::Missing:
        return fmt::format("there is no spawner {} (no \"SpringSpawner{}\" in the scene)", number, number);
    case SpawnerState::Empty:
        return fmt::format("spawner {} has no springs left", number);
    case SpawnerState::Arriving:
        return fmt::format("spawner {} is still bringing its spring out", number);
    case SpawnerState::Covered:
        return fmt::format("the {} spring of spawner {} is covered by another spring", colour, number);
    case SpawnerState::Tapped:
        return fmt::format("the {} spring of spawner {} was tapped already and waits for a place in the row", colour, number);
    }
    return {};
}

SpawnerView viewSpawner(engine::World& world, int number)
{
    SpawnerView view;
    view.number = number;
    SpawnSpring* spawner = spawnerNumbered(world, number);
    if (!spawner)
        return view;
    // The answer when no spring can be seen: a count above 0 means another is on its way,
    // otherwise the spawner is used up.
    const SpawnerState nothingShown = spawner->HowMuchSprings() > 0 ? SpawnerState::Arriving : SpawnerState::Empty;
    engine::GameObject* root = spawner->spring();
    SpringController* controller = root && root->activeInHierarchy() && !root->isDestroying() ? root->getComponent<SpringController>() : nullptr;
    // The spring it showed last has left for the row: the next one is on its way, or there is none.
    if (!controller || controller->myPos() || controller->mainPosition1()) {
        view.state = nothingShown;
        return view;
    }
    view.spring = root;
    view.colour = controller->springColor ? controller->springColor->colorName : std::string();
    // The waiting spring is tested first, since it is still the spawner's current one and could
    // otherwise pass for Ready and be tapped twice. Covered comes after the arrival, so it is told
    // only of a spring that has come out.
    if (controller->waitsForPlace())
        view.state = SpawnerState::Tapped;
    else if (spawner->spawned())
        view.state = SpawnerState::Arriving;
    else if (covered(*root))
        view.state = SpawnerState::Covered;
    else
        view.state = SpawnerState::Ready;
    return view;
}

std::vector<int> readySpawners(engine::World& world)
{
    std::vector<int> ready;
    for (SpawnSpring* spawner : world.findObjectsOfType<SpawnSpring>()) {
        const std::string& name = spawner->gameObject().name();
        constexpr std::string_view prefix = "SpringSpawner";
        if (name.rfind(prefix, 0) != 0)
            continue;
        // A name without digits after the prefix gives 0 and is left out; "SpringSpawner12" gives
        // 12.
        const int number = std::atoi(name.c_str() + prefix.size());
        if (number > 0 && viewSpawner(world, number).state == SpawnerState::Ready)
            ready.push_back(number);
    }
    // Sorted so that the result does not depend on the order in which the world lists its objects.
    std::sort(ready.begin(), ready.end());
    return ready;
}

engine::Result<TapMade> tapSpawner(engine::HeadlessRunner& runner, int number)
{
    engine::World& world = runner.world();
    const SpawnerView view = viewSpawner(world, number);
    if (view.state != SpawnerState::Ready)
        return engine::Error { view.why() };
    // Held as Refs because the tap runs the game, which may destroy the spring meanwhile; a
    // controller that is gone then tests false and is not read.
    engine::Ref<engine::GameObject> root(view.spring);
    engine::Ref<SpringController> controller(root->getComponent<SpringController>());
    TapMade tap;
    // Taken before the tap, so it names the first frame the tap runs and not the one it ends on.
    tap.frame = world.time().frameCount() + 1;
    tap.spawner = number;
    tap.colour = view.colour;
    if (auto tapped = runner.tapObject(*root); !tapped)
        return engine::Error { fmt::format("the {} spring of spawner {}: {}", view.colour, number, tapped.error()) };
    // A tap can reach the spring and still be turned down, so the outcome is read from the spring
    // itself: it has gone or has a place in the row, or it waits for one. If neither holds, the
    // game refused it.
    const bool left = !controller || controller->myPos() || controller->mainPosition1();
    tap.waits = controller && controller->waitsForPlace();
    if (!left && !tap.waits)
        return engine::Error { fmt::format("the tap on the {} spring of spawner {} did not land: {}", view.colour, number, refusal(world, root.get())) };
    return tap;
}

// m_framesSinceTap is set from m_everyFrames, so the class must declare m_everyFrames first. With
// frames of 0.02 s, a pace of 0.5 s becomes 25 frames, and a pace of 0 still becomes 2.
PacedOrder::PacedOrder(engine::HeadlessRunner& runner, std::vector<int> order, PaceOptions options)
    : m_runner(runner)
    , m_order(std::move(order))
    // A tap is a press and a release, one frame each: nothing comes faster.
    , m_everyFrames(std::max(2, framesFor(options.every, runner.frameDelta())))
    , m_patienceFrames(std::max(1, framesFor(options.patience, runner.frameDelta())))
    // The first tap comes as soon as its spring can be tapped.
    , m_framesSinceTap(m_everyFrames)
{
}

PaceStep PacedOrder::fail(std::string problem)
{
    // The message counts taps from 1 while m_next counts from 0. Spawner 0 stands for a place past
    // the end of the order.
    const int number = m_next < m_order.size() ? m_order[m_next] : 0;
    m_problem = fmt::format("tap {} (spawner {}): {}", m_next + 1, number, problem);
    return PaceStep::Failed;
}

// One call either waits a single frame, makes one tap or reports an end. A failure is final: later
// calls return Failed again without running the game.
PaceStep PacedOrder::step()
{
    if (failed())
        return PaceStep::Failed;
    if (finished())
        return PaceStep::Finished;
    if (m_runner.world().quitRequested())
        return fail("the game quit before the tap");
    if (m_framesSinceTap < m_everyFrames) {
        m_runner.step();
        ++m_framesSinceTap;
        return PaceStep::Waiting;
    }
    const SpawnerView view = viewSpawner(m_runner.world(), m_order[m_next]);
    if (view.state != SpawnerState::Ready)
        m_waitedFor = view.state;
    // These two fail at once, without using up the patience, because a later frame is not expected
    // to bring a spring.
    if (view.state == SpawnerState::Missing || view.state == SpawnerState::Empty)
        return fail(view.why());
    if (view.state != SpawnerState::Ready) {
        // Only frames after the pace has run out count as patience. With a patience of 3, three
        // frames are waited and the fourth look at a spawner that is still not ready fails.
        if (++m_framesWaited > m_patienceFrames)
            return fail(fmt::format("{} after {:g} s", view.why(), m_patienceFrames * static_cast<double>(m_runner.frameDelta())));
        m_runner.step();
        ++m_framesSinceTap;
        return PaceStep::Waiting;
    }
    m_waitedFor = SpawnerState::Ready;
    auto tap = tapSpawner(m_runner, m_order[m_next]);
    if (!tap)
        return fail(tap.error());
    m_taps.push_back(std::move(*tap));
    ++m_next;
    // The press and the release have already used two frames of the pace. At 25 frames, 23 more
    // are waited, which puts the presses 25 frames apart.
    m_framesSinceTap = 2;
    m_framesWaited = 0;
    return PaceStep::Tapped;
}

PaceStep PacedOrder::run(int maxFrames)
{
    engine::World& world = m_runner.world();
    // The limit is checked between steps, so a tap begun on the last allowed frame runs one frame
    // past it. A negative maxFrames counts as 0 and runs nothing.
    const std::uint64_t until = world.time().frameCount() + static_cast<std::uint64_t>(std::max(maxFrames, 0));
    PaceStep last = PaceStep::Waiting;
    while (world.time().frameCount() < until) {
        last = step();
        if (last == PaceStep::Finished || last == PaceStep::Failed)
            return last;
    }
    // The last tap may use up the frames, leaving last at Tapped although the order is done, so
    // finished() is asked once more.
    return finished() ? PaceStep::Finished : last;
}

std::vector<std::string> rowColours(engine::World& world)
{
    std::vector<std::string> colours;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find(fmt::format("MainPosition{}", k));
        const Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        // Empty and locked slots are skipped without a gap: colours in slots 1, 2 and 5 give three
        // entries, in slot order.
        if (slot && slot->whoUsingIt && !slot->locked)
            colours.push_back(slot->usedByColor);
    }
    return colours;
}

bool rowSettled(engine::World& world)
{
    std::map<std::string, int> landed;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find(fmt::format("MainPosition{}", k));
        const Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (!slot || !slot->whoUsingIt || slot->locked)
            continue;
        // A third landed spring of one colour means a merge is still due, so the row is not at
        // rest. Red, blue, red passes with counts of 2 and 1; one more red returns false.
        if (!slot->placed || slot->merginNow || ++landed[slot->usedByColor] >= 3)
            return false;
    }
    // Springs that hold no slot yet, or are in the middle of a merge, do not show in the loop
    // above, so the springs themselves are asked too.
    for (SpringController* spring : world.findObjectsOfType<SpringController>()) {
        if (spring->waitsForPlace() || spring->MergingHapining())
            return false;
    }
    return true;
}

}
