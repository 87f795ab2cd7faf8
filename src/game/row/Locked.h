// Locked: a lock that takes one of the holder slots 1 to 6 out of the row for the rest of the level.
//
// When a slot's collider enters the lock's trigger volume, the slot and its marker leave the row's layout,
// and the slot counts as used (locked and placed) so the row's capacity shrinks by one. A slot that is not
// one of "MainPosition1".."MainPosition6" is only marked used and placed; the row is unchanged.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class Slot;
class SlotControl;

class Locked final : public engine::Component {
public:
    engine::Ref<Slot> slot;
    engine::Link<SlotControl> slotControl;

    static auto links()
    {
        using T = Locked;
        return engine::links(engine::optional("slotControl", &T::slotControl));
    }

    engine::Ref<engine::GameObject> position;
    engine::Ref<engine::GameObject> pos1;
    engine::Ref<engine::GameObject> pos2;
    engine::Ref<engine::GameObject> pos3;
    engine::Ref<engine::GameObject> pos4;
    engine::Ref<engine::GameObject> pos5;
    engine::Ref<engine::GameObject> pos6;

    // Picks the marker of the remembered slot by the slot's name.
    void Checker();
    void removeFromIT();

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
};
