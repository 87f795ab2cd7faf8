/*
 * Sets or clears the timer's stoptimer flag through two methods callable by name; without a linked
 * timer both do nothing.
 */
#include "game/level/Stoptimer.h"

#include "game/level/TimerSystem.h"

Stoptimer::Stoptimer()
{
    expose("stopTimer", &Stoptimer::stopTimer);
    expose("Release", &Stoptimer::Release);
}

void Stoptimer::stopTimer()
{
    if (TimerSystem* timer = timerSystem.get())
        timer->stoptimer = true;
}

void Stoptimer::Release()
{
    if (TimerSystem* timer = timerSystem.get())
        timer->stoptimer = false;
}
