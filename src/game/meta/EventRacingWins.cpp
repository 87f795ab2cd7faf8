/*
 * Offers the prize of one race, pays it once and shows a timed info panel. WhichRace holds the
 * race on offer: start() and update() set it from raceOnShow(), and TakeIt() pays for that same
 * value, so the payment matches the display. The store brings in the win and remembers the prize
 * taken.
 */
#include "game/meta/EventRacingWins.h"

#include "game/economy/MoneySystem.h"
#include "game/meta/EventRacingSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (object)
        object->setActive(visible);
}

void add(engine::KeyValueStore& store, std::string_view key, int amount)
{
    if (amount)
        store.setInt(key, store.getInt(key) + amount);
}

}

EventRacingWins::EventRacingWins()
{
    expose("TakeIt", &EventRacingWins::TakeIt);
    expose("EnableInfo", &EventRacingWins::EnableInfo);
}

int EventRacingWins::raceOnShow() const
{
    engine::KeyValueStore& store = world().store();
    // A win in race 1 is stored as 2 and read back as race 1, although WhichRaceisNow has moved on
    // to 2 by then.
    int won = store.getInt(keys::EvenRacingFinished) != 0 ? store.getInt(keys::RaceWonByPlayer) : 0;
    return won > 0 ? won - 1 : store.getInt(keys::WhichRaceisNow);
}

void EventRacingWins::showPrize()
{
    // The same split as in prizeFor(): race 5 shows entry 2, the one that pays 1000 coins.
    std::size_t shown = static_cast<std::size_t>(WhichRace <= 0 ? 0 : (WhichRace == 1 ? 1 : 2));
    const engine::Link<engine::GameObject>* pictures[] = { &RacePrise1, &RacePrise2, &RacePrise3 };
    for (std::size_t i = 0; i < 3; ++i) {
        show(*pictures[i], i == shown);
        show(DisplayReward.entry(i), i == shown);
        show(DisplayReward2.entry(i), i == shown);
    }
    show(prizeControl, world().store().getInt(keys::RacePrizeTaken) != WhichRace + 1);
}

void EventRacingWins::start()
{
    WhichRace = raceOnShow();
    showPrize();
}

void EventRacingWins::TakeIt()
{
    engine::KeyValueStore& s = world().store();
    int paidFor = WhichRace + 1;
    if (s.getInt(keys::RacePrizeTaken) == paidFor) {
        engine::Log::info("EventRacingWins: the prize of this race was taken already");
        show(prizeControl, false);
        return;
    }
    // Recorded before anything is paid, so a second call returns above. The + 1 keeps a stored 0
    // from matching race 0.
    s.setInt(keys::RacePrizeTaken, paidFor);
    show(prizeControl, false);
    const Prize& prize = prizeFor(WhichRace);
    if (moneySystem)
        moneySystem->Money += static_cast<float>(prize.coins);
    engine::KeyValueStore& store = world().store();
    add(store, keys::PunchPowerCounts, prize.punch);
    add(store, keys::KeyCounts, prize.key);
    add(store, keys::WatchCounts, prize.timer);
    engine::Log::info("EventRacingWins: race prize taken, {0} coins", prize.coins);
}

void EventRacingWins::EnableInfo()
{
    timer = 3;
    show(InfoPanel, true);
    show(InfoPanel2, true);
}

void EventRacingWins::update()
{
    // A race decided, or a new one opened, while the menu is shown.
    if (int race = raceOnShow(); race != WhichRace) {
        WhichRace = race;
        showPrize();
    }
    if (world().input().pointerDown()) {
        show(InfoPanel, false);
        show(InfoPanel2, false);
    }
    // The timer starts at 0, so the panels are hidden from the first update on. After a press it
    // merely runs out, since only EnableInfo() shows them.
    if (timer > 0) {
        timer -= time().deltaTime();
    } else {
        show(InfoPanel, false);
        show(InfoPanel2, false);
    }
}
