// HeartManager: the two-hour refill countdown that brings the hearts back to 5.
//
// The start of the countdown is kept on the local clock as packed date text under "LastHeartTime" (written at
// once) and "EnabledFreeHeartsComing" says it runs; both survive a restart, so time spent closed counts. A
// watcher (every 0.2 s) starts the countdown routine (every 1 s), which refreshes the text and refills when the
// time is up and "Hearts" is 4 or less; a count of 5 or more waits, showing "Hearts arrived!". The refill
// deletes "LastHeartTime", and nothing recreates it until EnableThisFeature() starts a new countdown.
// A countdown start later than now (the clock was set back) or a stored text that cannot be read restarts the
// countdown from now with a warning, so the wait is never longer than two hours.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "engine/ui/UiText.h"

class HeartSystem;

class HeartManager final : public engine::Component {
public:
    static constexpr int HeartsMax = 5;

    HeartManager();

    engine::DateTime lastHeartTime;
    engine::TimeSpan timeToNextHeart;
    engine::Setting<int> HeartsTimeDelaySeconds;
    bool timerRunning { false };
    engine::Link<engine::UiText> timerText;
    engine::Link<engine::UiText> timerText2;
    engine::Link<engine::GameObject> GetFreeHearts;
    engine::Link<HeartSystem> heartSystem;

    static auto links()
    {
        using T = HeartManager;
        return engine::links(engine::required("heartSystem", &T::heartSystem),
            engine::optional("timerText", &T::timerText),
            engine::optional("timerText2", &T::timerText2),
            engine::optional("GetFreeHearts", &T::GetFreeHearts),
            engine::setting("HeartsTimeDelaySeconds", &T::HeartsTimeDelaySeconds, 7200));
    }

    // Starts the refill countdown from now unless one is in progress.
    void EnableThisFeature();

    void awake() override;
    void start() override;
    void onApplicationQuit() override;

private:
    engine::Routine watch();
    engine::Routine countdown();
    void refreshText();
    void refill();
    void storeStart();
    void restartFromNow(const char* why);
};
