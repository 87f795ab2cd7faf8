#include "game/level/DisplayTextTXT.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

void DisplayTextTXT::awake()
{
    if (!text)
        return;
    int level = world().store().getInt(keys::MyLevel);
    // The first four levels are the tutorial stretch: no label there.
    text->text = level >= 1 && level <= 4 ? std::string() : "Level " + std::to_string(level);
}
