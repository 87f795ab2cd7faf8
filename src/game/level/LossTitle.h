// LossTitle: the loss panel's title says what ended the level: the clock ("Out of time!") or the full row
// ("Out of room!"), with "again" on the second loss of a level.
//
// It reads the cause each time the panel opens (its object shown): the level was lost by time when the
// countdown stands at nothing and holds the taps (TimerSystem's TimesOver), else by the row. The arbiter
// chooses which of the two titles shows (the first-time or the second-time one); this only words them.
#pragma once

#include "engine/Component.h"
#include "engine/Links.h"
#include "engine/ui/UiText.h"

#include <string_view>

class TimerSystem;

class LossTitle final : public engine::Component {
public:
    engine::Link<TimerSystem> timerSystem;
    engine::Link<engine::UiText> firstTime;
    engine::Link<engine::UiText> secondTime;

    static auto links()
    {
        using T = LossTitle;
        return engine::links(engine::required("timerSystem", &T::timerSystem), engine::required("firstTime", &T::firstTime),
            engine::required("secondTime", &T::secondTime));
    }

    static std::string_view titleFor(bool outOfTime, bool again);
    bool lostByTime() const;

    void onEnable() override;
};
