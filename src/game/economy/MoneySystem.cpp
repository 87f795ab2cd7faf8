#include "game/economy/MoneySystem.h"

#include <fmt/format.h>

void MoneySystem::update()
{
    if (engine::UiText* text = money_Text.get())
        text->text = fmt::format("{}", Money);
}
