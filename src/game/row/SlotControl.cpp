/*
 * Rebuilds the whole row layout in a pass instead of adjusting the last one. Slots without a
 * colour go to their starting points, coloured groups then take the markers from the front, and
 * the colourless slots finally move to points that are still free. moveSlot keeps the transform,
 * the point map and the free list in step during this. Starting points have to be stored before
 * the first pass, because that pass already moves slots.
 */
#include "game/row/SlotControl.h"

#include "game/row/Slot.h"

#include "engine/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Agrees with ExactPointLess on which points are equal, so the free list and the map can't
// disagree about a point.
bool samePoint(const glm::vec3& a, const glm::vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}

void SlotControl::start()
{
    StoreOriginalPositions();
    RepositionSlots();
}

void SlotControl::fixedUpdate()
{
    ++physicsStepCount;
    if (physicsStepCount % callsPerHalfSecond == 0)
        RepositionSlots();
}

void SlotControl::StoreOriginalPositions()
{
    for (const auto& ref : slots) {
        Slot* slot = ref.get();
        // A point already recorded is kept, so a repeated call can't replace a starting point with
        // wherever a pass has since moved the slot.
        if (slot && !originalPositions.contains(slot))
            originalPositions.emplace(slot, slot->transform().position());
    }
}

glm::vec3 SlotControl::FindFreePosition() const
{
    return freePositions.empty() ? glm::vec3(0) : freePositions.front();
}

bool SlotControl::isNoPosition(const glm::vec3& point)
{
    const float squared = point.x * point.x + point.y * point.y + point.z * point.z;
    // The squared length is compared, so a point closer than 0.00001 to the origin reads as none.
    // Row markers must lie farther out than that.
    return squared < 1e-10f;
}

void SlotControl::moveSlot(Slot& slot, const glm::vec3& point)
{
    slot.transform().setPosition(point);
    positionToSlotMap[point] = engine::Ref<Slot>(slot);
    removeFree(point);
}

void SlotControl::removeFree(const glm::vec3& point)
{
    auto it = std::find_if(freePositions.begin(), freePositions.end(), [&](const glm::vec3& p) { return samePoint(p, point); });
    if (it != freePositions.end())
        freePositions.erase(it);
}

void SlotControl::addFree(const glm::vec3& point)
{
    auto it = std::find_if(freePositions.begin(), freePositions.end(), [&](const glm::vec3& p) { return samePoint(p, point); });
    if (it == freePositions.end())
        freePositions.push_back(point);
}

void SlotControl::RepositionSlots()
{
    freePositions.clear();
    for (const auto& marker : positions) {
        if (marker)
            addFree(marker->transform().position());
    }

    positionToSlotMap.clear();
    // A vector keeps the colours in order of first appearance, which a map would sort. Slots
    // coloured red, blue, red become red (1, 3) and blue (2), and so land on the markers as 1, 3,
    // 2.
    std::vector<std::pair<std::string, std::vector<Slot*>>> groups;
    for (const auto& ref : slots) {
        Slot* slot = ref.get();
        if (!slot)
            continue;
        if (!slot->usedByColor.empty()) {
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == slot->usedByColor; });
            if (group == groups.end())
                groups.emplace_back(slot->usedByColor, std::vector<Slot*> { slot });
            else
                group->second.push_back(slot);
        } else if (auto home = originalPositions.find(slot); home != originalPositions.end()) {
            // Sending these slots home first takes their points off the free list. What stays free
            // are the points of the coloured slots, which the groups below are about to leave.
            moveSlot(*slot, home->second);
        }
    }

    std::size_t i = 0;
    for (const auto& [color, members] : groups) {
        // Checked for a whole group, so a colour is never placed in part. With 7 markers, 6 taken
        // and a group of 2, 7 < 8 ends the pass, including the last loop.
        if (positions.size() < i + members.size()) {
            engine::Log::error("Not enough positions available for the slots.");
            return;
        }
        for (Slot* slot : members) {
            engine::GameObject* marker = positions[i].get();
            ++i;
            if (!marker)
                continue;
            const glm::vec3 point = marker->transform().position();
            // An empty slot resting on its starting point gives the point up; it finds a free one below.
            if (positionToSlotMap.contains(point))
                addFree(point);
            moveSlot(*slot, point);
        }
    }

    // If slot 3 alone is claimed, it packs onto the first marker and its own point stays free.
    // Slot 1 then takes that third point, and slot 2 finds nothing free and stays at home.
    for (const auto& ref : slots) {
        Slot* slot = ref.get();
        if (!slot || !slot->usedByColor.empty())
            continue;
        const glm::vec3 point = FindFreePosition();
        if (!isNoPosition(point))
            moveSlot(*slot, point);
    }
}

void SlotControl::addSlot(Slot& slot, engine::GameObject& marker)
{
    const bool already = std::any_of(slots.begin(), slots.end(), [&](const engine::Ref<Slot>& s) { return s.get() == &slot; });
    if (!already) {
        own(positions).emplace_back(marker);
        own(slots).emplace_back(slot);
    }
    const glm::vec3 point = marker.transform().position();
    originalPositions[&slot] = point;
    positionToSlotMap[point] = engine::Ref<Slot>(slot);
}

// Slot and marker leave together, so both lists shrink alike and the packing above still has a
// marker for each remaining slot.
void SlotControl::removeSlot(const Slot& slot, const engine::GameObject& marker)
{
    originalPositions.erase(&slot);
    positionToSlotMap.erase(marker.transform().position());
    std::erase_if(own(positions), [&](const engine::Ref<engine::GameObject>& p) { return p.get() == &marker; });
    std::erase_if(own(slots), [&](const engine::Ref<Slot>& s) { return s.get() == &slot; });
}
