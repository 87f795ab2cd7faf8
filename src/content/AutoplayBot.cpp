#include "AutoplayBot.h"

#include "game/springs/CheckHeight.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/springs/SpawnSpring.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"

#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <map>
#include <string>

namespace content {

namespace {

struct RowState {
    std::map<std::string, int> waiting;
    int claimed { 0 };
    int capacity { 0 };
};

RowState readRow(engine::World& world)
{
    RowState row;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (!slot)
            continue;
        if (slot->locked)
            continue;
        row.capacity += 1;
        if (slot->used) {
            row.claimed += 1;
            row.waiting[slot->usedByColor] += 1;
        }
    }
    return row;
}

// The highest tap target of a spring that can take a tap now, or nullptr.
engine::GameObject* tapTargetOf(SpringController& spring)
{
    if (spring.mainPosition1() || !spring.springmesh || spring.springmesh->shaking)
        return nullptr;
    engine::Transform* column = spring.transform().find("CheckingHeight");
    CheckHeight* cover = column ? column->gameObject().getComponent<CheckHeight>() : nullptr;
    // Until the checker has seen the spring's own parts it cannot tell whether another lies on top.
    if (!cover || cover->CantMove || cover->tapped || cover->sameIdObjects.empty())
        return nullptr;
    engine::GameObject* best = nullptr;
    float bestY = 0;
    for (const auto& part : spring.springmesh->springParts) {
        engine::Transform* target = part ? part->transform().find("spring") : nullptr;
        TapThis* tap = target ? target->gameObject().getComponent<TapThis>() : nullptr;
        if (!tap || tap->canttouch() || !target->gameObject().activeInHierarchy())
            return nullptr;
        const float y = target->position().y;
        if (!best || y > bestY) {
            best = &target->gameObject();
            bestY = y;
        }
    }
    return best;
}

}

namespace {

constexpr int kTurnsBeforeANewColour = 6;

bool anySpawnerDrawingIn(engine::World& world)
{
    for (SpawnSpring* spawner : world.findObjectsOfType<SpawnSpring>()) {
        if (spawner->spawned())
            return true;
    }
    return false;
}

// Places left once every colour waiting in the row has been completed to three.
int spareAfterWaitingTrios(const RowState& row)
{
    int needed = 0;
    for (const auto& [color, count] : row.waiting)
        needed += 3 - count % 3;
    return row.capacity - row.claimed - needed;
}

}

engine::GameObject* AutoplayBot::chooseTarget()
{
    engine::World& world = m_runner.world();
    const RowState row = readRow(world);
    if (row.claimed >= row.capacity)
        return nullptr;

    engine::GameObject* choice = nullptr;
    int choiceScore = -1;
    for (SpringController* spring : world.findObjectsOfType<SpringController>()) {
        engine::GameObject* target = tapTargetOf(*spring);
        if (!target || !spring->springColor)
            continue;
        auto waiting = row.waiting.find(spring->springColor->colorName);
        const int score = waiting == row.waiting.end() ? 0 : waiting->second;
        if (score > choiceScore) {
            choice = target;
            choiceScore = score;
        }
    }
    if (!choice || choiceScore > 0) {
        m_patience = 0;
        return choice;
    }
    // Only new colours can be tapped: start one when there is room for its trio, or when waiting got nowhere.
    const bool roomForTrio = spareAfterWaitingTrios(row) >= 3;
    if (roomForTrio || (!anySpawnerDrawingIn(world) && ++m_patience > kTurnsBeforeANewColour)) {
        m_patience = 0;
        return choice;
    }
    return nullptr;
}

engine::GameObject* AutoplayBot::chooseSpoiler()
{
    engine::World& world = m_runner.world();
    const RowState row = readRow(world);
    if (row.claimed >= row.capacity)
        return nullptr;
    for (SpringController* spring : world.findObjectsOfType<SpringController>()) {
        engine::GameObject* target = tapTargetOf(*spring);
        if (!target || !spring->springColor)
            continue;
        auto waiting = row.waiting.find(spring->springColor->colorName);
        if (waiting == row.waiting.end() || waiting->second < 2)
            return &spring->gameObject();
    }
    return nullptr;
}

bool AutoplayBot::act()
{
    engine::GameObject* target = chooseTarget();
    if (!target)
        return false;
    // A finger aims at the spring, not at one part: the parts overlap, and whichever of them the pick finds
    // takes the tap for the whole spring. A spring that turned out covered on screen is no tap.
    SpringController* spring = target->getComponentInParent<SpringController>();
    if (!m_runner.tapObject(spring ? spring->gameObject() : *target))
        return false;
    ++m_taps;
    return true;
}

}
