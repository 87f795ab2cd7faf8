#include "game/springs/WhichOne.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

WhichOne::WhichOne()
{
    expose("Recheck", &WhichOne::Recheck);
    expose("Rechecking", &WhichOne::Rechecking);
    expose("DisableMain", &WhichOne::DisableMain);
}

void WhichOne::start()
{
    if (Menu)
        return;
    which = storedSkin();
    // A damaged save must not leave the springs invisible: a skin this part does not have is the first.
    if (which < 0 || static_cast<std::size_t>(which) >= skins.size() || !skins[static_cast<std::size_t>(which)]) {
        engine::Log::warning("No spring skin {0}; the first skin is shown.", which);
        which = 0;
    }
    show(which);
}

void WhichOne::Recheck()
{
    hideAll();
    show(which);
}

void WhichOne::Rechecking()
{
    if (Menu)
        return;
    int stored = storedSkin();
    // A scene builds only the skin in use when it starts; a skin chosen since then shows from the next scene.
    if (stored < 0 || static_cast<std::size_t>(stored) >= skins.size() || !skins[static_cast<std::size_t>(stored)])
        return;
    hideAll();
    which = stored;
    show(which);
}

void WhichOne::DisableMain()
{
    if (Menu)
        return;
    hideAll();
}

int WhichOne::storedSkin() const
{
    return world().store().getInt(keys::CoilixSkin, 0);
}

void WhichOne::hideAll()
{
    for (const auto& skin : skins) {
        if (skin)
            skin->setActive(false);
    }
}

void WhichOne::show(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= skins.size())
        return;
    if (const auto& skin = skins[static_cast<std::size_t>(index)])
        skin->setActive(true);
}
