// AddpLUSoNE: puts the extra (seventh) holder slot into the row once the key booster has revealed it.
//
// The next layout pass, at most 5 physics steps later, lays out seven places. The seventh place stands
// right after the row's last open place: where locks stand at the row's far end, they step one place on,
// each with its slot, and the seventh place takes the first of theirs. Beyond the locks it would stand too
// far from its neighbours for a trio across them to merge (a merge detector reaches two places).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class Slot;
class SlotControl;

class AddpLUSoNE final : public engine::Component {
public:
    AddpLUSoNE();

    engine::Link<SlotControl> slotControl;
    engine::Link<engine::GameObject> Position7;
    engine::Link<Slot> slot7;

    static auto links()
    {
        using T = AddpLUSoNE;
        return engine::links(engine::required("slotControl", &T::slotControl),
            engine::required("Position7", &T::Position7),
            engine::required("slot7", &T::slot7));
    }

    // Warns "Slot7 or Position7 is not assigned." and changes nothing when either is missing.
    void addToIT();

private:
    void moveLocksPast(SlotControl& control, engine::GameObject& marker);
};
