// HeartSystem: the hearts of the main menu and the level's leave control: the count and its displays, the
// infinite-hearts grants, and whether play may start.
//
// On a fresh install ("FirstTimeHeartsPlaying" 0) the hearts are set to 5; otherwise the copy is read from
// "Hearts". Every 0.2 s the displays show the count and either the running infinite period (with its time
// left as "mm:ss", minutes not wrapped) or the plain heart count. Display references left empty are skipped.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiText.h"

#include <string>

class FreeHeartTimer;
class HeartManager;
class HeartTimer;

class HeartSystem final : public engine::Component {
public:
    static constexpr float kAdInfiniteSeconds = 900;
    static constexpr float kDisplaySeconds = 0.2f;

    HeartSystem();

    int Hearts { 0 };
    bool StartedInvisibleHearts { false };
    engine::Ref<engine::GameObject> InfinityHearts, InfinityHearts2, NotInfinityHearts, NotInfinityHearts2;
    engine::Ref<engine::UiText> TimerShow, TimerShow2, TimerShow3;
    engine::Ref<engine::GameObject> original15minshow, HeartCountTXT;
    engine::Ref<engine::UiText> hearts_text, hearts_text2, HowMuchHeartsYouHave, HowMuchHeartsYouHave2;
    engine::Ref<engine::GameObject> NoMoreHearts, Surender;
    engine::Ref<HeartTimer> heartTimer;
    engine::Ref<HeartManager> heartManager;
    engine::Ref<FreeHeartTimer> freeHeartTimer;

    void StartGame();
    void SurenderObj();
    void GetInvisibleHeart(float howMuchTime);
    void GetFree15MinInvisivleHeart();
    // "mm:ss" of a period's seconds left.
    static std::string remainingText(float seconds);
    // The first-run rule shared with the level's heart counter: 5 on a fresh install, else the stored count.
    static int startingHearts(engine::World& world);
    // What startingHearts will give, without writing the first run: for counters drawn before it runs.
    static int heartsToShow(engine::World& world);

    // The counts are written when the scene is made, so the first frame drawn shows them; the rest of the
    // displays follow from the first frame on.
    void awake() override;
    void start() override;

private:
    engine::Routine display();
    void refreshDisplays();
    void writeCounts();
};
