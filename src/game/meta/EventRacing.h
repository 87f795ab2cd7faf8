// EventRacing: the race clock of the main menu.
//
// Race k ("WhichRaceisNow", from 0) lasts 20 (k + 1) minutes. Its end is kept on the UTC clock as date text in
// "EventEndTime" while it runs (stored at the start and at quit, with "EvenRacingFinished" 0); ending deletes
// it and counts the race once ("WhichRaceisNow" + 1; once per object, and only while a race runs, so a finish
// drawn after the clock ended the race is not counted again). States:
//   idle   --startEvent set, no decided race waiting for its pause-->  running  (race panel shown)
//   running --time up, or EndEvent() from the board-->                idle     (timer texts cleared)
// `startEvent` is a trigger nothing clears, so a scene in which it was set starts the next race after each end,
// but never while a decided race waits for its pause ("EvenRacingFinished" 1 or "TimeLeftUntilNewEvent" kept):
// the pause clock starts the next race. A stored end further ahead than the race length is pulled in to it.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class EventRacing final : public engine::Component {
public:

    bool startEvent { false };
    engine::DateTime endTime;
    bool eventActive { false };
    float remainingSeconds { 0 };
    bool once { false };
    engine::Link<engine::GameObject> racePanel;
    engine::Link<engine::UiText> timerText1;
    engine::Link<engine::UiText> timerText2;

    static auto links()
    {
        using T = EventRacing;
        return engine::links(engine::optional("racePanel", &T::racePanel),
            engine::optional("timerText1", &T::timerText1),
            engine::optional("timerText2", &T::timerText2));
    }

    static double raceMinutes(int race) { return race * 20.0 + 20.0; }

    // The menu's level gate starts the races (sets `startEvent`, which stays set).
    void triggerStart() { startEvent = true; }

    void EndEvent();

    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void startRace();
    void refresh();
    void save();
};
