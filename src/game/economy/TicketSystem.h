// TicketSystem: the player's tickets (each replaces one rewarded video) and their counter.
//
// Only the savers copy `Tickets` to and from the store ("Tickets"). Each frame the counter shows the count,
// and once the player has a ticket the ticket controls are shown (nothing hides them again). The count is
// written when the scene is made too, so the first frame drawn shows it.
#pragma once

#include "game/state/FirstRunValues.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

#include <vector>

class TicketSystem final : public engine::Component {
public:
    int Tickets { FirstRunValues::Tickets };
    engine::Link<engine::UiText> tickets_text;
    engine::LinkList<engine::GameObject> TicketsButtons;

    static auto links()
    {
        using T = TicketSystem;
        return engine::links(engine::optional("tickets_text", &T::tickets_text),
            engine::optional("TicketsButtons", &T::TicketsButtons));
    }

    void awake() override;
    void update() override;

private:
    void showCount();
};
