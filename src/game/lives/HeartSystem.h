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
    engine::Link<engine::GameObject> InfinityHearts;
    engine::Link<engine::GameObject> InfinityHearts2;
    engine::Link<engine::GameObject> NotInfinityHearts;
    engine::Link<engine::GameObject> NotInfinityHearts2;
    engine::Link<engine::UiText> TimerShow;
    engine::Link<engine::UiText> TimerShow2;
    engine::Link<engine::UiText> TimerShow3;
    engine::Link<engine::GameObject> original15minshow;
    engine::Link<engine::GameObject> HeartCountTXT;
    engine::Link<engine::UiText> hearts_text;
    engine::Link<engine::UiText> hearts_text2;
    engine::Link<engine::UiText> HowMuchHeartsYouHave;
    engine::Link<engine::UiText> HowMuchHeartsYouHave2;
    engine::Link<engine::GameObject> NoMoreHearts;
    engine::Link<engine::GameObject> Surender;
    engine::Link<HeartTimer> heartTimer;
    engine::Link<HeartManager> heartManager;
    engine::Link<FreeHeartTimer> freeHeartTimer;

    static auto links()
    {
        using T = HeartSystem;
        return engine::links(engine::required("heartTimer", &T::heartTimer),
            engine::optional("heartManager", &T::heartManager),
            engine::optional("freeHeartTimer", &T::freeHeartTimer),
            engine::optional("NoMoreHearts", &T::NoMoreHearts),
            engine::optional("Surender", &T::Surender),
            engine::optional("InfinityHearts", &T::InfinityHearts),
            engine::optional("InfinityHearts2", &T::InfinityHearts2),
            engine::optional("NotInfinityHearts", &T::NotInfinityHearts),
            engine::optional("NotInfinityHearts2", &T::NotInfinityHearts2),
            engine::optional("TimerShow", &T::TimerShow),
            engine::optional("TimerShow2", &T::TimerShow2),
            engine::optional("TimerShow3", &T::TimerShow3),
            engine::optional("original15minshow", &T::original15minshow),
            engine::optional("HeartCountTXT", &T::HeartCountTXT),
            engine::optional("hearts_text", &T::hearts_text),
            engine::optional("hearts_text2", &T::hearts_text2),
            engine::optional("HowMuchHeartsYouHave", &T::HowMuchHeartsYouHave),
            engine::optional("HowMuchHeartsYouHave2", &T::HowMuchHeartsYouHave2));
    }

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
