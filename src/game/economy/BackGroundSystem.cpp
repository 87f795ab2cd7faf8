/*
 * Puts the chosen background's material and scenery in place, first from the store and then, when
 * a shop is linked, by following the shop from frame to frame through paint().
 */
#include "game/economy/BackGroundSystem.h"

#include "game/economy/ShopSysten.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

BackGroundSystem::BackGroundSystem()
{
    expose("Recheck", &BackGroundSystem::Recheck);
}

void BackGroundSystem::awake()
{
    Recheck();
}

void BackGroundSystem::update()
{
    if (ShopSysten* s = shop.get(); s && s->backgroundInUse() != which)
        paint(s->backgroundInUse());
}

void BackGroundSystem::Recheck()
{
    paint(world().store().getInt(keys::BackGroundSkin));
}

void BackGroundSystem::paint(int index)
{
    // Set before the range check, so update() sees a bad index as handled and the warning does not
    // repeat every frame.
    which = index;
    if (which < 0 || static_cast<std::size_t>(which) >= skins->size()) {
        engine::Log::warning("BackGroundSystem has no background {0}; the backdrop is left as it is.", which);
        return;
    }
    if (bc)
        bc->setMaterial((*skins)[static_cast<std::size_t>(which)]);
    auto slot = static_cast<std::size_t>(which);
    // Scenery is built at its first use and kept in its slot, so painting it again only shows it.
    if (slot < decorations.size() && !decorations[slot] && makeDecoration)
        own(decorations)[slot] = makeDecoration(gameObject(), which);
    for (std::size_t i = 0; i < decorations.size(); ++i) {
        if (decorations[i])
            decorations[i]->setActive(static_cast<int>(i) == which);
    }
}
