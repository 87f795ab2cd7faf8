/*
 * Reads the level and the mode from the store once, on awake, and activates the one indicator that
 * matches.
 */
#include "game/level/ModeSystemInside.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

namespace {
constexpr int kModesShownFrom = 30;
}

void ModeSystemInside::awake()
{
    auto& store = world().store();
    if (store.getInt(keys::MyLevel) < kModesShownFrom)
        return;
    std::string mode = store.getText(keys::Mode);
    const engine::Link<engine::GameObject>* shown = mode == "normal" ? &mode1
        : mode == "pro"                                          ? &mode2
        : mode == "expert"                                       ? &mode3
                                                                 : nullptr;
    // An empty or unknown mode leaves `shown` null; the second test covers a link that is not set.
    if (shown && *shown)
        (*shown)->setActive(true);
}
