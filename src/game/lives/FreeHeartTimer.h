// FreeHeartTimer: the five-hour wait after a rewarded 15-minute infinite-hearts period before the next one.
//
// The end of the wait is kept on the local clock as date text under "NextFreeHeartTime" (written at once) and
// deleted when the wait is over, which shows the control again. The wait routine counts down from the time it
// started, one second per second of play, without reading the clock again; a restart starts from the real
// time. An end further away than five hours (the clock was set back) is brought back to five hours from now,
// and a stored text that cannot be read ends the wait; both with a warning.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiText.h"

class FreeHeartTimer final : public engine::Component {
public:
    static constexpr double kWaitHours = 5;

    FreeHeartTimer();

    engine::DateTime nextFreeHeartTime;
    engine::Link<engine::UiText> timerText;
    engine::Link<engine::GameObject> IsOn;
    engine::Link<engine::GameObject> IfOff;

    static auto links()
    {
        using T = FreeHeartTimer;
        return engine::links(engine::optional("timerText", &T::timerText),
            engine::optional("IsOn", &T::IsOn),
            engine::optional("IfOff", &T::IfOff));
    }

    void OnGetFreeHeartButtonPressed();

    void start() override;

private:
    engine::Routine wait(engine::DateTime from);
    void startWait();
    void showReady(const char* text);
    bool readStored();
    engine::RoutineHandle m_wait;
};
