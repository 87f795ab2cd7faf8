#include "game/row/AddpLUSoNE.h"

#include "game/row/Slot.h"
#include "game/row/SlotControl.h"

#include "engine/Log.h"

#include <algorithm>

AddpLUSoNE::AddpLUSoNE()
{
    expose("addToIT", &AddpLUSoNE::addToIT);
}

void AddpLUSoNE::addToIT()
{
    Slot* seventh = slot7.get();
    engine::GameObject* marker = Position7.get();
    if (!seventh || !marker) {
        engine::Log::warning("Slot7 or Position7 is not assigned.");
        return;
    }
    SlotControl* control = slotControl.get();
    if (!control)
        return;
    // The scene may reveal the slot twice (an animation replayed); the row still gains one place only.
    control->addSlot(*seventh, *marker);
}
