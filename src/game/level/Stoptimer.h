// Stoptimer: pauses and resumes the level's countdown; bound to panels that pause play.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class TimerSystem;

class Stoptimer final : public engine::Component {
public:
    Stoptimer();

    engine::Link<TimerSystem> timerSystem;

    static auto links()
    {
        using T = Stoptimer;
        return engine::links(engine::required("timerSystem", &T::timerSystem));
    }

    void stopTimer();
    void Release();
};
