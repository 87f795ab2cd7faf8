// PlayerPrefsSaver: the main menu's saver (scene object "PlayerPrefsSaver"): mirrors coins, tickets, owned
// skins and backgrounds and the looks in use between the scene and the store.
//
// Owned keys, overwritten at every Save(): "Money", "Tickets", "CoilixSkin", "BackGroundSkin", and the
// ownership flags "Bought2".."Bought9", "BoughtBack2".."BoughtBack18" (only ever written as 1). When created it
// loads (on a fresh install after writing every first-run value, see FirstRunValues.h). It saves
// on every focus and pause change and at quit; it never flushes (the store writes out at pause, scene change
// and quit).
// A reference the scene left empty is skipped with a warning, so its keys keep their stored values.
#pragma once

#include "game/state/PrefsSaver.h"

#include "engine/Handle.h"

class MoneySystem;
class ShopSysten;
class TicketSystem;

class PlayerPrefsSaver final : public PrefsSaver {
public:
    PlayerPrefsSaver()
        : PrefsSaver("PlayerPrefsSaver")
    {
    }

    engine::Link<MoneySystem> moneySystem;
    engine::Link<ShopSysten> shopSysten;
    engine::Link<TicketSystem> ticketSystem;

    static auto links()
    {
        using T = PlayerPrefsSaver;
        return engine::links(engine::required("moneySystem", &T::moneySystem),
            engine::required("ticketSystem", &T::ticketSystem),
            engine::required("shopSysten", &T::shopSysten));
    }

    void Save() override;
    void Load() override;

private:
    void saveShop(ShopSysten& shop);
    void loadShop(ShopSysten& shop);
};
