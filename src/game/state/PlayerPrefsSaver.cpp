/*
 * Copies the menu's coins, tickets and shop state between the scene components and the key-value
 * store. Save() and Load() handle the two balances themselves and pass the shop to saveShop() and
 * loadShop(), which walk the same item ranges and keys so that what one writes the other reads
 * back.
 */
#include "game/state/PlayerPrefsSaver.h"

#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/economy/TicketSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <string>

void PlayerPrefsSaver::Save()
{
    engine::KeyValueStore& store = world().store();
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        store.setFloat(keys::Money, moneySystem->Money);
    // Has to come before the background check at the end, which may replace the value written
    // here: if saveShop() stores background 4 while SelectedWhobacks() is 0, the key ends at 0.
    if (present(static_cast<bool>(shopSysten), "ShopSysten"))
        saveShop(*shopSysten);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        store.setInt(keys::Tickets, ticketSystem->Tickets);
    // The free background on view always means the free background in use.
    if (shopSysten && shopSysten->SelectedWhobacks() == 0)
        store.setInt(keys::BackGroundSkin, 0);
}

void PlayerPrefsSaver::saveShop(ShopSysten& shop)
{
    engine::KeyValueStore& store = world().store();
    // Ownership is only ever added: an unowned item writes nothing, so a flag once stored stays.
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i) {
        // Only the value 1 counts as owned. If the store holds 1 for item 3 and the shop reports
        // 0, the stored 1 remains.
        if (shop.boughtSkin(i) == 1)
            store.setInt(keys::Bought.of(i), 1);
    }
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i) {
        if (shop.boughtBack(i) == 1)
            store.setInt(keys::BoughtBack.of(i), 1);
    }
    // Unlike the ownership flags, the looks in use are overwritten on each save.
    store.setInt(keys::CoilixSkin, shop.SelectedToSave());
    store.setInt(keys::BackGroundSkin, shop.SelectedToSaveBacks());
}

void PlayerPrefsSaver::Load()
{
    engine::KeyValueStore& store = world().store();
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        moneySystem->Money = store.getFloat(keys::Money);
    if (present(static_cast<bool>(shopSysten), "ShopSysten"))
        loadShop(*shopSysten);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        ticketSystem->Tickets = store.getInt(keys::Tickets);
}

void PlayerPrefsSaver::loadShop(ShopSysten& shop)
{
    engine::KeyValueStore& store = world().store();
    // The bounds are inclusive and the item number is part of the key, so renumbering items would
    // attach stored ownership to different ones.
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i)
        shop.restoreBoughtSkin(i, store.getInt(keys::Bought.of(i)));
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i)
        shop.restoreBoughtBack(i, store.getInt(keys::BoughtBack.of(i)));
    shop.restoreInUse(store.getInt(keys::CoilixSkin), store.getInt(keys::BackGroundSkin));
}
