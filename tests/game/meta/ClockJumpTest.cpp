// The device clock moved while the game runs: for every timer, a day and a week forwards and backwards, and a
// week back then forwards again. Backwards nothing waits longer and nothing is paid again; forwards each timer
// pays at most once. The rule is in docs/time.md.
#include "MetaWorld.h"

#include "game/economy/MoneySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/CallNotification.h"
#include "game/meta/DailyReward.h"
#include "game/meta/EventRacing.h"
#include "game/meta/EventRacingSystem.h"
#include "game/meta/GiftSystem.h"
#include "game/meta/NewNotification.h"
#include "game/meta/NotificationCenter.h"
#include "game/meta/UntilNextEventRacing.h"
#include "game/state/TrustedClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::TimeSpan;

// One timer under test: builds its menu part, starts its wait at the current time, and reports what it paid
// and how long (in trusted seconds) its wait has left; a negative wait means none is running.
struct Timer {
    virtual ~Timer() = default;
    virtual void build(engine::World& w) = 0;
    virtual void begin(MetaWorld& meta) = 0;
    // Tries to take what is due (a claim); timers that pay by themselves do nothing.
    virtual void take(MetaWorld&) { }
    // Counts payments since the wait began. The test calls this before left, and the notification
    // timer depends on that order because its paid also delivers what is due.
    virtual int paid(MetaWorld& meta) = 0;
    // Rows that expect no running wait check just the sign, so a timer reports -1 there instead of
    // a zero, which would look like a wait about to end.
    virtual double left(MetaWorld& meta) = 0;
};

// Measures against the trusted clock of the open world, not the raw device clock that the test
// moves. The local flag must match how the end time is kept: the daily claim time is local, a
// notification's fire time is UTC. Mixing them would shift the result by the zone offset.
double secondsUntil(MetaWorld& meta, engine::DateTime end, bool local)
{
    auto& clock = TrustedClock::of(*meta.world);
    return (end - (local ? clock.localNow() : clock.utcNow())).totalSeconds();
}

// The claim that starts the wait is day 1 of the ladder, so the payment measured after a jump is
// the day 2 payment of 200 coins.
struct DailyTimer final : Timer {
    engine::Ref<DailyReward> daily;
    engine::Ref<MoneySystem> money;
    void build(engine::World& w) override
    {
        money = w.createObject("MoneySystem").addComponent<MoneySystem>();
        money->Money = 0;
        daily = w.createObject("DailyReward").addComponent<DailyReward>();
        daily->moneySystem = money;
    }
    void begin(MetaWorld& meta) override
    {
        // Opening claim: it uses up the reward that is ready on a first visit and starts the
        // 24-hour wait. The coins it paid are wiped on the next line so that paid counts later
        // claims alone.
        daily->ClaimButton();
        money->Money = 0;
        meta.step();
    }
    void take(MetaWorld& meta) override
    {
        // Claims twice on purpose. When the reward is due, the second press must be ignored, and
        // when it is not due, both must be.
        daily->ClaimButton();
        daily->ClaimButton();
        meta.step();
    }
    // One day 2 claim gives 200 / 200 = 1. If the second press also paid, day 3 would add 300 and
    // 500 / 200 would give 2, so a double payment shows up as a wrong count.
    int paid(MetaWorld&) override { return static_cast<int>(money->Money) / 200; }
    // While a claim is possible nextClaimTime lies in the past or present, so canClaim is tested
    // first and reported as no wait.
    double left(MetaWorld& meta) override { return daily->canClaim ? -1 : secondsUntil(meta, daily->nextClaimTime, true); }
};

struct GiftTimer final : Timer {
    engine::Ref<GiftSystem> gift;
    void build(engine::World& w) override
    {
        auto& hearts = w.createObject("HeartSystem");
        auto& heartSystem = hearts.addComponent<HeartSystem>();
        heartSystem.heartTimer = hearts.addComponent<HeartTimer>();
        gift = w.createObject("GiftSystem").addComponent<GiftSystem>();
        gift->heartSystem = heartSystem;
    }
    // Nothing to press here: the three-day wait is already running once the menu is open, as the
    // rows that expect a full 72 hours show.
    void begin(MetaWorld&) override { }
    // Gifts are counted by their log line, so the text must stay equal to the one GiftSystem
    // writes. A changed message would read as zero gifts.
    int paid(MetaWorld& meta) override { return static_cast<int>(meta.log.count("GiftSystem: the three-day gift is given")); }
    double left(MetaWorld&) override { return gift->timeToNextHeart.totalSeconds(); }
};

struct RaceTimer final : Timer {
    engine::Ref<EventRacing> race;
    void build(engine::World& w) override
    {
        auto& object = w.createObject("EventRacing");
        race = object.addComponent<EventRacing>();
        auto& board = object.addComponent<EventRacingSystem>();
        board.eventRacing = race;
    }
    void begin(MetaWorld& meta) override
    {
        // The start level is stored before the flag goes up, so that the frame which starts the
        // race finds it.
        meta.store->setInt("whenEventStarted", 7);
        race->startEvent = true;
        meta.step();
        // The flag is lowered after one frame, so the test no longer asks for a start while the
        // clock jumps.
        race->startEvent = false;
    }
    // The store is new for each row, so this counter starts at 0 and its value equals the number
    // of races that have ended.
    int paid(MetaWorld& meta) override { return meta.store->getInt("WhichRaceisNow"); }
    double left(MetaWorld&) override { return race->eventActive ? race->remainingSeconds : -1; }
};

struct PauseTimer final : Timer {
    engine::Ref<UntilNextEventRacing> pause;
    void build(engine::World& w) override
    {
        auto& object = w.createObject("EventRacing");
        auto& race = object.addComponent<EventRacing>();
        pause = object.addComponent<UntilNextEventRacing>();
        pause->eventRacing = race;
    }
    void begin(MetaWorld& meta) override
    {
        // Replaces the level 6 the test stored before opening. The number is part of the log line
        // that paid looks for, so the two must change together.
        meta.store->setInt("MyLevel", 30);
        pause->StartUntilNextEvent = true;
        meta.step();
    }
    // A pause pays the next race: its start level is written once.
    int paid(MetaWorld& meta) override { return static_cast<int>(meta.log.count("UntilNextEventRacing: the pause is over; the next race starts from level 30")); }
    double left(MetaWorld&) override { return pause->eventActive ? pause->remainingSeconds : -1; }
};

struct InfiniteHeartsTimer final : Timer {
    engine::Ref<HeartSystem> hearts;
    engine::Ref<HeartTimer> timer;
    void build(engine::World& w) override
    {
        auto& object = w.createObject("HeartSystem");
        hearts = object.addComponent<HeartSystem>();
        timer = object.addComponent<HeartTimer>();
        hearts->heartTimer = timer;
    }
    // Asks for 900 seconds, the same figure the table expects to be left after a jump backwards.
    void begin(MetaWorld&) override { hearts->GetInvisibleHeart(900); }
    // The wait running out hands out nothing, so the table has 0 in each of these rows and the
    // check rests on left.
    int paid(MetaWorld&) override { return 0; }
    double left(MetaWorld&) override { return timer->eventActive ? timer->remainingSeconds : -1; }
};

// Counts reminders as the notification centre reports them to its listener, so a reminder
// delivered twice would be counted twice.
struct NotificationTimer final : Timer {
    engine::Ref<CallNotification> call;
    int shown { 0 };
    void build(engine::World& w) override
    {
        auto& object = w.createObject("Notifications");
        auto& send = object.addComponent<NewNotification>();
        call = object.addComponent<CallNotification>();
        call->newNotification = send;
        shown = 0;
        NotificationCenter::of(w).addListener([this](const sdk::ScheduledNotification&) { ++shown; });
    }
    void begin(MetaWorld& meta) override
    {
        call->DailyReward();
        meta.step();
    }
    int paid(MetaWorld& meta) override
    {
        // Delivery has to be triggered before reading the counter. It also settles which entries
        // are marked shown, which left relies on when it runs next.
        NotificationCenter::of(*meta.world).deliverDue();
        return shown;
    }
    double left(MetaWorld& meta) override
    {
        // Delivered entries can still be in the list, so they are skipped, and the first one not
        // yet shown gives the wait.
        for (const auto& n : NotificationCenter::of(*meta.world).service().scheduled())
            if (!n.shown)
                return secondsUntil(meta, n.fireTime, false);
        return -1;
    }
};

struct Jump {
    const char* name;
    std::vector<double> hours; // moves of the device clock, one after another, a few frames apart
};

// One row of the table. Both names are looked up as text, in makeTimer and in jumps. Example: the
// gift waits 72 hours, so "+24 h" leaves 48 and pays nothing, while "+7 days" spans two whole
// periods but pays one gift and starts a full 72 hours again.
struct Case {
    const char* timer;
    const char* jump;
    int paid;
    double left; // seconds; -1: no wait running
};

// The last entry goes back and then returns to the starting time. Its rows expect the untouched
// wait, so the way forward must not count as a week gone by.
const Jump jumps[] = {
    { "+24 h", { 24 } },
    { "-24 h", { -24 } },
    { "+7 days", { 168 } },
    { "-7 days", { -168 } },
    { "-7 days then +7 days", { -168, 168 } },
};

// After the jumps (and a claim where the timer has one), what was paid and what is left to wait.
const Case cases[] = {
    { "daily", "+24 h", 1, 24 * 3600 },
    { "daily", "-24 h", 0, 24 * 3600 },
    { "daily", "+7 days", 1, 24 * 3600 },
    { "daily", "-7 days", 0, 24 * 3600 },
    { "daily", "-7 days then +7 days", 0, 24 * 3600 },
    { "gift", "+24 h", 0, 48 * 3600 },
    { "gift", "-24 h", 0, 72 * 3600 },
    { "gift", "+7 days", 1, 72 * 3600 },
    { "gift", "-7 days", 0, 72 * 3600 },
    { "gift", "-7 days then +7 days", 0, 72 * 3600 },
    { "race", "+24 h", 1, -1 },
    { "race", "-24 h", 0, 20 * 60 },
    { "race", "+7 days", 1, -1 },
    { "race", "-7 days", 0, 20 * 60 },
    { "race", "-7 days then +7 days", 0, 20 * 60 },
    { "pause", "+24 h", 1, -1 },
    { "pause", "-24 h", 0, 30 * 60 },
    { "pause", "+7 days", 1, -1 },
    { "pause", "-7 days", 0, 30 * 60 },
    { "pause", "-7 days then +7 days", 0, 30 * 60 },
    { "infinite hearts", "+24 h", 0, -1 },
    { "infinite hearts", "-24 h", 0, 900 },
    { "infinite hearts", "+7 days", 0, -1 },
    { "infinite hearts", "-7 days", 0, 900 },
    { "infinite hearts", "-7 days then +7 days", 0, 900 },
    { "notification", "+24 h", 1, -1 },
    { "notification", "-24 h", 0, 24 * 3600 },
    { "notification", "+7 days", 1, -1 },
    { "notification", "-7 days", 0, 24 * 3600 },
    { "notification", "-7 days then +7 days", 0, 24 * 3600 },
};

// Any name not listed gives the notification timer, so a new timer needs its own branch here as
// well as its rows in the table.
std::unique_ptr<Timer> makeTimer(std::string_view name)
{
    if (name == "daily")
        return std::make_unique<DailyTimer>();
    if (name == "gift")
        return std::make_unique<GiftTimer>();
    if (name == "race")
        return std::make_unique<RaceTimer>();
    if (name == "pause")
        return std::make_unique<PauseTimer>();
    if (name == "infinite hearts")
        return std::make_unique<InfiniteHeartsTimer>();
    return std::make_unique<NotificationTimer>();
}

TEST(ClockJumpTest, EveryTimerAgainstDaysAndWeeksEitherWay)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timer) + ", " + c.jump);
        // A new world, store and clock for each row, so no payment or clock correction carries
        // over to the next.
        MetaWorld meta;
        // Stored before opening because the daily reward stays idle below level 6.
        meta.store->setInt("MyLevel", 6);
        auto timer = makeTimer(c.timer);
        meta.open([&](engine::World& w) { timer->build(w); });
        timer->begin(meta);
        meta.step(3);
        const Jump* jump = nullptr;
        for (const Jump& j : jumps)
            if (std::string_view(j.name) == c.jump)
                jump = &j;
        // Stops the test when a row names a jump that is not in the list, instead of using a null
        // pointer below.
        ASSERT_NE(jump, nullptr);
        for (double hours : jump->hours) {
            meta.jump(TimeSpan::fromHours(hours));
            // Runs past the one-second ticks so the timers see each move by itself. Without frames
            // between -168 and +168 hours the two would cancel out and the last jump would test
            // nothing.
            meta.stepSeconds(1.2);
        }
        timer->take(meta);
        meta.stepSeconds(1.2);
        // Must come before left, because for the notification timer this call delivers the due
        // reminder that left then skips.
        EXPECT_EQ(timer->paid(meta), c.paid);
        if (c.left < 0)
            EXPECT_LT(timer->left(meta), 0) << "a wait is still running";
        else
            EXPECT_NEAR(timer->left(meta), c.left, 5);
    }
}

// The move happens with no world open, so no frame sees the clock change. The next opening has to
// find it from what was stored.
TEST(ClockJumpTest, AClockSetBackWhileClosedChangesNoWait)
{
    MetaWorld meta;
    meta.store->setInt("MyLevel", 6);
    DailyTimer daily;
    meta.open([&](engine::World& w) { daily.build(w); });
    daily.begin(meta);
    meta.close();
    meta.clock->advance(TimeSpan::fromDays(-7));
    // The same DailyTimer is filled again, since its references belong to the closed world. begin
    // is not called a second time, so the wait checked below comes from the store.
    meta.open([&](engine::World& w) { daily.build(w); });
    meta.stepSeconds(1.2);
    EXPECT_FALSE(daily.daily->canClaim);
    EXPECT_NEAR(daily.left(meta), 24 * 3600, 5);
    // The trusted clock reports the whole week it was set back by. That correction is why 24 hours
    // are left and not eight days.
    EXPECT_EQ(TrustedClock::of(*meta.world).setBack(), TimeSpan::fromDays(7));
}

}
