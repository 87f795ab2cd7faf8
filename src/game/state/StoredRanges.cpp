/*
 * Registers a lowest and highest value for each numeric key with the store. Fixed keys come from a
 * table, while the numbered ownership keys are built in loops from the shop's own constants, so
 * their count follows the shop.
 */
#include "game/state/StoredRanges.h"

#include "game/economy/ShopSysten.h"

#include "engine/KeyValueStore.h"

#include <string>

namespace {

struct Range {
    // The key must match the savers' spelling exactly. Bounds are doubles so that one table serves
    // both whole-number and float keys.
    const char* key;
    double lowest;
    double highest;
};

// Counts the player can hold have room far above what play gives, and stop well before a 32-bit overflow.
const Range kRanges[] = {
    { "MyLevel", 1, kHighestLevel },
    { "Money", 0, kMostCoins },
    { "Tickets", 0, 1'000'000 },
    { "Hearts", 0, 1'000 },
    { "Energy", 0, 1'000'000 },
    { "PunchPowerCounts", 0, 10'000 },
    { "KeyCounts", 0, 10'000 },
    { "WatchCounts", 0, 10'000 },
    { "CoilixSkin", 0, ShopSysten::LastSkinForSale },
    { "BackGroundSkin", 0, ShopSysten::LastBackForSale },
    { "HardLevel", 0, 1 },
    { "InfinityHearts", 0, 1 },
};

}

void applyStoredRanges(engine::KeyValueStore& store)
{
    for (const Range& range : kRanges)
        store.limit(range.key, { range.lowest, range.highest });
    // Builds the same names the menu's saver uses, such as "Bought2"; ownership is a flag, hence 0
    // to 1.
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i)
        store.limit("Bought" + std::to_string(i), { 0, 1 });
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i)
        store.limit("BoughtBack" + std::to_string(i), { 0, 1 });
}
