// InsideGamePlayerPrefsSaver: the gameplay scene's saver: mirrors coins, booster counts, the level number
// and tickets between the scene and the store.
//
// Owned keys, overwritten at every Save(): "Money", "PunchPowerCounts", "KeyCounts", "WatchCounts", "MyLevel",
// "Tickets". When created it loads (on a fresh install after writing every first-run value, see
// FirstRunValues.h); the components that read these values in their own awake() must be created after it. It
// saves on every focus and pause change and at quit, and never flushes. A missing "MyLevel" loads as level 1
// (levels count from 1; level 0 would place no board). A reference the scene left empty is skipped with a
// warning.
#pragma once

#include "game/state/PrefsSaver.h"

#include "engine/Handle.h"

class LevelSystemGamePlay;
class MoneySystem;
class SuperPowers;
class TicketSystem;

class InsideGamePlayerPrefsSaver final : public PrefsSaver {
public:
    InsideGamePlayerPrefsSaver()
        : PrefsSaver("InsideGamePlayerPrefsSaver")
    {
    }

    engine::Link<MoneySystem> moneySystem;
    engine::Link<SuperPowers> superPowers;
    engine::Link<LevelSystemGamePlay> levelSystemGamePlay;
    engine::Link<TicketSystem> ticketSystem;

    static auto links()
    {
        using T = InsideGamePlayerPrefsSaver;
        return engine::links(engine::required("moneySystem", &T::moneySystem),
            engine::required("ticketSystem", &T::ticketSystem),
            engine::required("levelSystemGamePlay", &T::levelSystemGamePlay),
            engine::required("superPowers", &T::superPowers));
    }

    void Save() override;
    void Load() override;
};
