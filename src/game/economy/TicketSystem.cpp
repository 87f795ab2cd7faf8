/*
 * Writes the ticket count to its label and, while the count is above zero, switches on those
 * ticket controls that are inactive.
 */
#include "game/economy/TicketSystem.h"

#include <string>

void TicketSystem::awake()
{
    showCount();
}

void TicketSystem::showCount()
{
    if (engine::UiText* text = tickets_text.get())
        text->text = std::to_string(Tickets);
}

void TicketSystem::update()
{
    showCount();
    if (Tickets <= 0)
        return;
    for (const auto& button : TicketsButtons) {
        if (button && !button->activeSelf())
            button->setActive(true);
    }
}
