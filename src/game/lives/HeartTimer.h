// HeartTimer: the infinite-hearts period: while it runs ("HeartInfinityTimer" exists) no heart is spent.
//
// The end of the period is kept on the UTC clock as date text under "HeartInfinityTimer", stored at every
// start or extension and at quit, and deleted when the period ends, so time spent with the game closed
// counts. A grant during a running period extends it. Time comes from the trusted clock: set forward, the
// period ends early; set back, it neither grows nor shrinks (docs/time.md). A stored text that cannot be read ends the period with a
// warning naming it. Like every other stored wait, the period is bounded: an end further ahead than
// kLongestPeriodHours (a week, far beyond what grants stack up to in play) is pulled in to now + a week with a
// warning, and no grant extends it past that.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"

class HeartTimer final : public engine::Component {
public:
    static constexpr double kLongestPeriodHours = 7 * 24;

    engine::DateTime endTime;
    bool eventActive { false };
    float remainingSeconds { 0 };

    // Adds `timex` seconds to the running period, or starts one of that length from now.
    void StartEvent(float timex);

    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void refresh();
    void save();
    void end();
};
