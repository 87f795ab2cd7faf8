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
// A race the player won is kept ("RaceWonByPlayer" = the race + 1) until the next race opens, so a later menu
// shows the win, and its prize, while the race waits for its pause: the board runs with its panel closed, and
// a win it decided while the player never opened it would otherwise be lost with the scene.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

class EventRacing;
class UntilNextEventRacing;

class EventRacingSystem final : public engine::Component {
public:
    static constexpr int Length = 15;
    static constexpr const char* WonKey = "RaceWonByPlayer";

    int whenEventStarted { 0 };
    int Player1Place { 0 };
    int Player2Place { 0 };
    int Player3Place { 0 };
    float lastRange { -1 };
    bool startworking { false };
    engine::Ref<engine::UiSlider> you, Enemy1, Enemy2;
    engine::Ref<engine::UiText> yourPlace_Text, Enemy1Place_Text, Enemy2Place_Text;
    engine::Ref<engine::GameObject> EventIsLive, WaitingForEvent, TheWinnerIs, YouWIN, Number2Win, Number3Win;
    engine::Ref<EventRacing> eventRacing;
    engine::Ref<UntilNextEventRacing> untilNextEventRacing;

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
    void decide();
    void writePlaces();

};
