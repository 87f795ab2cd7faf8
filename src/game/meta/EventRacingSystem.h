// EventRacingSystem: the race board: the player and two simulated opponents on three bars from the level at
// which the race started to that level + 15.
//
// The player's place is the level when the board started; the opponents jump once per change of time band
// (GetCurrentRange: the less of race k is left, the higher the band, drawn from a table). Whoever reaches the
// finish first decides the race: the winner is shown, the race clock ends, the pause starts and
// "EvenRacingFinished" = 1 until the next race opens. When several finish in one frame the last check
// decides what is shown (opponent 3 over opponent 2 over the player). When "whenEventStarted" changes under a
// running board (the next race opened) it reads the start level and the player's level again and places the
// opponents afresh, so the last race's places cannot decide the new one.
//
// A race whose clock runs out with nobody at the finish, even after the last placement, is decided too, as
// time up: `TimeIsUp` is shown with no prize and the pause starts, as after a race someone won, rather than
// the board going on with a race that is over. The place texts show each racer's progress in the race
// ("7/15": levels won since it began, at most the length), not the level numbers the bars run over.
//
// A race the player won is kept ("RaceWonByPlayer" = the race + 1) until the next race opens, so a later menu
// shows the win, and its prize, while the race waits for its pause: the board runs with its panel closed, and
// a win it decided while the player never opened it would otherwise be lost with the scene.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <string>

class EventRacing;
class UntilNextEventRacing;

class EventRacingSystem final : public engine::Component {
public:
    static constexpr int Length = 15;

    int whenEventStarted { 0 };
    int Player1Place { 0 };
    int Player2Place { 0 };
    int Player3Place { 0 };
    float lastRange { -1 };
    bool startworking { false };
    engine::Link<engine::UiSlider> you;
    engine::Link<engine::UiSlider> Enemy1;
    engine::Link<engine::UiSlider> Enemy2;
    engine::Link<engine::UiText> yourPlace_Text;
    engine::Link<engine::UiText> Enemy1Place_Text;
    engine::Link<engine::UiText> Enemy2Place_Text;
    engine::Link<engine::GameObject> EventIsLive;
    engine::Link<engine::GameObject> WaitingForEvent;
    engine::Link<engine::GameObject> TheWinnerIs;
    engine::Link<engine::GameObject> YouWIN;
    engine::Link<engine::GameObject> Number2Win;
    engine::Link<engine::GameObject> Number3Win;
    engine::Link<engine::GameObject> TimeIsUp;
    engine::Link<EventRacing> eventRacing;
    engine::Link<UntilNextEventRacing> untilNextEventRacing;

    // The race the menu's level gate started, at that level ("whenEventStarted", stored by the caller).
    void raceStartedAt(int level) { whenEventStarted = level; }

    static auto links()
    {
        using T = EventRacingSystem;
        return engine::links(engine::optional("you", &T::you),
            engine::optional("Enemy1", &T::Enemy1),
            engine::optional("Enemy2", &T::Enemy2),
            engine::optional("yourPlace_Text", &T::yourPlace_Text),
            engine::optional("Enemy1Place_Text", &T::Enemy1Place_Text),
            engine::optional("Enemy2Place_Text", &T::Enemy2Place_Text),
            engine::optional("EventIsLive", &T::EventIsLive),
            engine::optional("WaitingForEvent", &T::WaitingForEvent),
            engine::optional("TheWinnerIs", &T::TheWinnerIs),
            engine::optional("YouWIN", &T::YouWIN),
            engine::optional("Number2Win", &T::Number2Win),
            engine::optional("Number3Win", &T::Number3Win),
            engine::optional("TimeIsUp", &T::TimeIsUp),
            engine::optional("eventRacing", &T::eventRacing),
            engine::optional("untilNextEventRacing", &T::untilNextEventRacing));
    }

    // A racer's progress in the race as the board writes it: "7/15".
    static std::string progressText(int place, int startedAt);
    // The time band of a race with `race` races before it and `remainingSeconds` left: 0 (over) … 8, or -1.
    static int GetCurrentRange(float remainingSeconds, int race);
    struct Draw {
        int minInclusive;
        int maxExclusive;
    };
    struct Placement {
        Draw opponent2;
        Draw opponent3;
    };
    // The draws of a band 0 … 8.
    static Placement placementFor(int band);

    void start() override;
    void update() override;

private:
    engine::Routine beginWorking();
    void place(int band);
    void checkFinish();
    void timeUp();
    void decide();
    void writePlaces();

};
