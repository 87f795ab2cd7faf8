// UntilNextEventRacing: the 30-minute pause after a decided race, then the start of the next race.
//
// The end of the pause is kept on the UTC clock as date text in "TimeLeftUntilNewEvent" while it runs. When it
// ends: "whenEventStarted" = "MyLevel", the race trigger is set, and 1 s later "EvenRacingFinished" = 0 (the
// delay lets the race clock start before the board places opponents again). A menu that opens on a decided
// race whose pause never started (the scene changed in between) starts the pause; one that opens after the
// pause ended but before the flag was cleared clears it, so a race is never left waiting for ever.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class EventRacing;

class UntilNextEventRacing final : public engine::Component {
public:
    static constexpr double PauseMinutes = 30;

    UntilNextEventRacing();

    bool StartUntilNextEvent { false };
    engine::DateTime endTime;
    bool eventActive { false };
    float remainingSeconds { 0 };
    engine::Link<engine::UiText> timerText1;
    engine::Link<engine::GameObject> EventRacingStarted;
    engine::Link<EventRacing> eventRacing;

    static auto links()
    {
        using T = UntilNextEventRacing;
        return engine::links(engine::optional("timerText1", &T::timerText1),
            engine::optional("EventRacingStarted", &T::EventRacingStarted),
            engine::optional("eventRacing", &T::eventRacing));
    }

    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void startPause();
    void endPause();
    void save();
    void raceOpen();
};
