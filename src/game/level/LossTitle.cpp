/*
 * Words both loss titles each time the panel is enabled, from the state the timer is in at that
 * moment.
 */
#include "game/level/LossTitle.h"

#include "game/level/TimerSystem.h"

std::string_view LossTitle::titleFor(bool outOfTime, bool again)
{
    if (outOfTime)
        return again ? "Out of time again" : "Out of time!";
    return again ? "Out of room again" : "Out of room!";
}

bool LossTitle::lostByTime() const
{
    const TimerSystem* timer = timerSystem.get();
    // A missing timer, or one with time left, counts as a loss by the row.
    return timer && timer->TimesOver && timer->timer.get() <= 0;
}

void LossTitle::onEnable()
{
    bool byTime = lostByTime();
    if (engine::UiText* first = firstTime.get())
        first->text = std::string(titleFor(byTime, false));
    if (engine::UiText* second = secondTime.get())
        second->text = std::string(titleFor(byTime, true));
}
