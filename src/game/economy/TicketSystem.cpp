#include "game/economy/TicketSystem.h"

#include <string>

void TicketSystem::update()
{
    if (engine::UiText* text = tickets_text.get())
        text->text = std::to_string(Tickets);
    if (Tickets <= 0)
        return;
    for (const auto& button : TicketsButtons) {
        if (button && !button->activeSelf())
            button->setActive(true);
    }
}
