#include "game/level/DisplayTextTXT.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

void DisplayTextTXT::awake()
{
    if (!text)
        return;
    int level = world().store().getInt("MyLevel");
    // The first four levels are the tutorial stretch: no label there.
    text->text = level >= 1 && level <= 4 ? std::string() : "Level " + std::to_string(level);
}
