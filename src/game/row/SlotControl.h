// SlotControl: keeps the holder row ordered (on "PartOfArena").
//
// A layout pass packs claimed slots onto the first markers of the row in colour groups, groups in the order
// their colours first appear along `slots`, so a newly tapped spring lands next to its own colour. Empty slots
// go back to their starting points, or to the first free marker when a claimed slot took theirs. Points are
// compared exactly, which is why every slot must start exactly on its own marker. A pass runs when the level
// begins and every 5th physics step; springs, merges and locks ask for more.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <glm/vec3.hpp>
#include <map>
#include <vector>

class Slot;

struct ExactPointLess {
    bool operator()(const glm::vec3& a, const glm::vec3& b) const
    {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    }
};

class SlotControl final : public engine::Component {
public:
    static constexpr int callsPerHalfSecond = 5;

    // The row's slots and markers in row order ("MainPosition1" / "Pos1" first).
    engine::LinkList<Slot> slots;
    engine::LinkList<engine::GameObject> positions;

    static auto links()
    {
        using T = SlotControl;
        return engine::links(engine::required("slots", &T::slots),
            engine::required("positions", &T::positions));
    }

    int physicsStepCount { 0 };
    std::map<const Slot*, glm::vec3> originalPositions;
    std::map<glm::vec3, engine::Ref<Slot>, ExactPointLess> positionToSlotMap;
    // Insertion-ordered: the first entry is the first free marker of the row.
    std::vector<glm::vec3> freePositions;

    // The key booster's seventh place joins the row once, however often its reveal plays.
    void addSlot(Slot& slot, engine::GameObject& marker);
    // A lock takes a place out of the row for the rest of the level.
    void removeSlot(const Slot& slot, const engine::GameObject& marker);

    void StoreOriginalPositions();
    void RepositionSlots();
    // The first free marker point, or the zero point when none is left (see isNoPosition).
    glm::vec3 FindFreePosition() const;
    static bool isNoPosition(const glm::vec3& point);

    void start() override;
    void fixedUpdate() override;

private:
    void moveSlot(Slot& slot, const glm::vec3& point);
    void removeFree(const glm::vec3& point);
    void addFree(const glm::vec3& point);
};
