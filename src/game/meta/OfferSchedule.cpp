/*
 * Looks up the stored level in the offer table, passes the entry's kind to the panel, activates it
 * and marks the entry as used.
 */
#include "game/meta/OfferSchedule.h"

#include "game/meta/GenerateSpecialOffer.h"
#include "game/state/StoredKeys.h"

#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

bool OfferSchedule::apply(engine::World& world, GenerateSpecialOffer& panel)
{
    engine::KeyValueStore& store = world.store();
    int level = store.getInt(keys::MyLevel);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // Keys count from 1 and the table from 0: the offer for level 9, at index 0, uses
        // "OfferInGame1".
        std::string key = keys::OfferInGame.of(i + 1);
        if (offers[i].level != level || store.getInt(key) != 0)
            continue;
        switch (offers[i].kind) {
        case OfferKind::Background:
            panel.isSpring = false;
            break;
        case OfferKind::SpringSkin:
            panel.isSpring = true;
            break;
        case OfferKind::Powers:
            panel.isPowers = true;
            break;
        }
        // The kind has to be set before this, since the panel picks its item when it first shows.
        panel.gameObject().setActive(true);
        store.setInt(key, 1);
        return true;
    }
    return false;
}
