/*
 * Turns the time left in a race into places for two opponents and decides the result. After a
 * one-second wait update() reads the clock of EventRacing, maps it to a band, draws opponent
 * places when the band changes and then looks for a finisher. Each result ends in decide(), which
 * stops the clock, triggers the pause and sets EvenRacingFinished; from the next frame that value
 * keeps update() in its waiting branch. The store carries level, race number and result between
 * this board, EventRacing and EventRacingWins.
 */
#include "game/meta/EventRacingSystem.h"

#include "game/meta/EventRacing.h"
#include "game/meta/UntilNextEventRacing.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/World.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (object)
        object->setActive(visible);
}

}

// The band falls as time runs out. The limits are seconds for race 0 and grow with race + 1: with
// 900 s left, race 0 gives band 6 (900 <= 1000) and race 1 gives band 3 (900 <= 500 * 2). The last
// limit equals the full race length, so -1 means more time is left than the race lasts.
int EventRacingSystem::GetCurrentRange(float remainingSeconds, int race)
{
    float r = remainingSeconds;
    float k1 = static_cast<float>(race + 1);
    if (r <= 0)
        return 0;
    static constexpr std::array<float, 8> limits { 100, 300, 500, 700, 850, 1000, 1100, 1200 };
    for (std::size_t band = 0; band < limits.size(); ++band)
        if (r <= limits[band] * k1)
            return static_cast<int>(band) + 1;
    return -1;
}

// Draws are offsets from the starting level, upper bound excluded. Only band 0 can reach the
// finish at 15: there opponent 2 gets 13 to 16 and opponent 3 gets 12 to 15, while band 1 stops at
// 12 and 14. The band must be 0 to 8; place() drops -1 before calling.
EventRacingSystem::Placement EventRacingSystem::placementFor(int band)
{
    static constexpr std::array<Placement, 9> table { {
        { { 13, 17 }, { 12, 16 } }, // 0: the race is over
        { { 10, 13 }, { 12, 15 } },
        { { 9, 12 }, { 12, 15 } },
        { { 8, 10 }, { 11, 13 } },
        { { 7, 9 }, { 9, 11 } },
        { { 6, 8 }, { 5, 7 } },
        { { 4, 6 }, { 3, 5 } },
        { { 2, 4 }, { 1, 3 } },
        { { 1, 2 }, { 1, 3 } }, // 8: the race has just begun
    } };
    return table[static_cast<std::size_t>(band)];
}

void EventRacingSystem::start()
{
    engine::KeyValueStore& store = world().store();
    whenEventStarted = store.getInt(keys::whenEventStarted);
    Player1Place = store.getInt(keys::MyLevel);
    if (store.getInt(keys::EvenRacingFinished) != 0 && store.getInt(keys::RaceWonByPlayer) > 0) {
        show(TheWinnerIs, true);
        show(YouWIN, true);
    }
    // Until the wait is over update() only writes the place texts. A clock whose remainingSeconds
    // is still 0 would read as band 0, whose draws can finish the race.
    startRoutine(beginWorking());
}

engine::Routine EventRacingSystem::beginWorking()
{
    co_await engine::WaitSeconds(1);
    startworking = true;
}

void EventRacingSystem::update()
{
    engine::KeyValueStore& store = world().store();
    if (startworking) {
        if (store.getInt(keys::EvenRacingFinished) != 0) {
            show(WaitingForEvent, true);
            show(EventIsLive, false);
        } else {
            if (store.getInt(keys::whenEventStarted) != whenEventStarted) {
                // The next race opened since this board started: start from its level, with fresh opponents.
                whenEventStarted = store.getInt(keys::whenEventStarted);
                Player1Place = store.getInt(keys::MyLevel);
                Player2Place = Player3Place = 0;
                lastRange = -1;
                show(TheWinnerIs, false);
                store.deleteKey(keys::RaceWonByPlayer);
            }
            show(EventIsLive, true);
            show(WaitingForEvent, false);
            float remaining = eventRacing ? eventRacing->remainingSeconds : 0;
            int band = GetCurrentRange(remaining, store.getInt(keys::WhichRaceisNow));
            if (store.getInt(keys::whenEventStarted) > 0) {
                // One draw per band; a draw per frame would make the opponents jump about
                // constantly. lastRange starts at -1, so a band of -1 places nobody.
                if (static_cast<float>(band) != lastRange) {
                    place(band);
                    lastRange = static_cast<float>(band);
                }
                for (auto* slider : { &you, &Enemy1, &Enemy2 }) {
                    if (!*slider)
                        continue;
                    (*slider)->minValue = static_cast<float>(whenEventStarted);
                    (*slider)->maxValue = static_cast<float>(whenEventStarted + Length);
                }
                if (you)
                    you->setValue(static_cast<float>(store.getInt(keys::MyLevel)));
                if (Enemy1)
                    Enemy1->setValue(static_cast<float>(Player2Place));
                if (Enemy2)
                    Enemy2->setValue(static_cast<float>(Player3Place));
                checkFinish();
                // The clock ran out and the last placement brought nobody to the finish: time is up.
                if (band == 0 && store.getInt(keys::EvenRacingFinished) == 0)
                    timeUp();
            }
        }
    }
    writePlaces();
}

void EventRacingSystem::place(int band)
{
    if (band < 0)
        return;
    Placement p = placementFor(band);
    engine::Random& random = world().random();
    Player2Place = whenEventStarted + random.range(p.opponent2.minInclusive, p.opponent2.maxExclusive);
    Player3Place = whenEventStarted + random.range(p.opponent3.minInclusive, p.opponent3.maxExclusive);
}

void EventRacingSystem::checkFinish()
{
    int finish = whenEventStarted + Length;
    if (Player1Place >= finish) {
        // The race being decided: the one running, or the one whose clock ended it just before.
        engine::KeyValueStore& store = world().store();
        // Must be read before decide(), which ends the clock and raises WhichRaceisNow. For race 2
        // the stored result is 3 either way: 2 + 1 while it runs, 3 + 0 once the clock has counted
        // it.
        bool running = eventRacing && (eventRacing->eventActive || store.hasKey(keys::EventEndTime));
        store.setInt(keys::RaceWonByPlayer, store.getInt(keys::WhichRaceisNow) + (running ? 1 : 0));
        show(TheWinnerIs, true);
        show(YouWIN, true);
        show(TimeIsUp, false);
        decide();
        show(Number3Win, false);
        show(Number2Win, false);
    }
    if (Player2Place >= finish) {
        world().store().deleteKey(keys::RaceWonByPlayer);
        show(TheWinnerIs, true);
        show(Number2Win, true);
        show(Number3Win, false);
        show(TimeIsUp, false);
        show(YouWIN, false);
        decide();
    }
    if (Player3Place >= finish) {
        world().store().deleteKey(keys::RaceWonByPlayer);
        show(TheWinnerIs, true);
        show(Number3Win, true);
        show(YouWIN, false);
        show(TimeIsUp, false);
        show(Number2Win, false);
        decide();
    }
}

void EventRacingSystem::timeUp()
{
    world().store().deleteKey(keys::RaceWonByPlayer);
    show(TheWinnerIs, true);
    show(TimeIsUp, true);
    show(YouWIN, false);
    show(Number2Win, false);
    show(Number3Win, false);
    decide();
    engine::Log::info("EventRacingSystem: the race ran out of time with nobody at the finish");
}

// Can run more than once in a frame when several racers finish; EndEvent() then finds no running
// race and does not count it again.
void EventRacingSystem::decide()
{
    if (eventRacing)
        eventRacing->EndEvent();
    if (untilNextEventRacing)
        untilNextEventRacing->StartUntilNextEvent = true;
    // EventRacing::update() starts no race while this is 1. EventRacing::save() writes 0 here, but
    // only while a race is active, which EndEvent() has just ended.
    world().store().setInt(keys::EvenRacingFinished, 1);
}

// Started at 10, a place of 27 gives 17, held to "15/15"; an opponent not yet placed (0) gives
// -10, held to "0/15".
std::string EventRacingSystem::progressText(int place, int startedAt)
{
    int won = std::clamp(place - startedAt, 0, Length);
    return std::to_string(won) + "/" + std::to_string(Length);
}

void EventRacingSystem::writePlaces()
{
    if (yourPlace_Text)
        yourPlace_Text->text = progressText(Player1Place, whenEventStarted);
    if (Enemy1Place_Text)
        Enemy1Place_Text->text = progressText(Player2Place, whenEventStarted);
    if (Enemy2Place_Text)
        Enemy2Place_Text->text = progressText(Player3Place, whenEventStarted);
}
