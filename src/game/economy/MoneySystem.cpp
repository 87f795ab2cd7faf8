/*
 * Rewrites the counter label from the balance; without a label nothing is written.
 */
#include "game/economy/MoneySystem.h"

#include <fmt/format.h>

void MoneySystem::awake()
{
    show();
}

void MoneySystem::update()
{
    show();
}

void MoneySystem::show()
{
    if (engine::UiText* text = money_Text.get())
        text->text = fmt::format("{}", Money);
}
