// EventRacingWins: the race prize and the race info panel.
//
// The prize shown is that of race "WhichRaceisNow" (followed while the menu is shown), or of the race the player
// won while it waits for its pause ("RaceWonByPlayer", EventRacingSystem): 0 → 200 coins, punch +1, key +1; 1 → 500 coins,
// punch +2, timer +2; 2 or more → 1000 coins, punch +2, timer +2. Coins go to the menu's MoneySystem, boosters
// straight into the store (the menu's saver does not own them). A won race pays once: TakeIt() records the race
// it paid for ("RacePrizeTaken" = that race + 1) and hides `prizeControl`, so the prize is not paid again in a
// later menu while the board still shows the win. EnableInfo() shows the info
// panels for 3 s or until the next press.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <array>

class MoneySystem;

class EventRacingWins final : public engine::Component {
public:
    struct Prize {
        int coins;
        int punch;
        int key;
        int timer;
    };
    static constexpr std::array<Prize, 3> Prizes { { { 200, 1, 1, 0 }, { 500, 2, 0, 2 }, { 1000, 2, 0, 2 } } };
    static const Prize& prizeFor(int race) { return Prizes[static_cast<std::size_t>(race < 0 ? 0 : (race > 2 ? 2 : race))]; }

    EventRacingWins();

    int WhichRace { 0 };
    engine::Link<engine::GameObject> RacePrise1;
    engine::Link<engine::GameObject> RacePrise2;
    engine::Link<engine::GameObject> RacePrise3;
    engine::LinkList<engine::GameObject> DisplayReward;
    engine::LinkList<engine::GameObject> DisplayReward2;
    float timer { 0 };
    engine::Link<engine::GameObject> InfoPanel;
    engine::Link<engine::GameObject> InfoPanel2;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<engine::GameObject> prizeControl;

    static auto links()
    {
        using T = EventRacingWins;
        return engine::links(engine::optional("moneySystem", &T::moneySystem),
            engine::optional("prizeControl", &T::prizeControl),
            engine::optional("RacePrise1", &T::RacePrise1),
            engine::optional("RacePrise2", &T::RacePrise2),
            engine::optional("RacePrise3", &T::RacePrise3),
            engine::optional("DisplayReward", &T::DisplayReward),
            engine::optional("DisplayReward2", &T::DisplayReward2),
            engine::optional("InfoPanel", &T::InfoPanel),
            engine::optional("InfoPanel2", &T::InfoPanel2));
    }

    void TakeIt();
    void EnableInfo();

    void start() override;
    void update() override;

private:
    // The race whose prize the board offers: the one the player won while it waits for its pause, else the one
    // running or next.
    int raceOnShow() const;
    void showPrize();
};
