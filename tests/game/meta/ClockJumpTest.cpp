// The device clock moved while the shipped menu runs: for every timer, a day and a week forwards and
// backwards, and a week back then forwards again. Backwards nothing waits longer and nothing is paid again;
// forwards each timer pays at most once. The rule is in docs/time.md.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/economy/MoneySystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/DailyReward.h"
#include "game/meta/EventRacing.h"
#include "game/meta/GiftSystem.h"
#include "game/meta/NotificationCenter.h"
#include "game/meta/UntilNextEventRacing.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/DateText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::TimeSpan;
using testsupport::ShippedGame;

const char* const dailyReminder = "\U0001F31F Daily Reward Ready! \U0001F31F";

double secondsUntil(ShippedGame& game, engine::DateTime end, bool local)
{
    auto& clock = TrustedClock::of(game.world());
    return (end - (local ? clock.localNow() : clock.utcNow())).totalSeconds();
}

// The daily reward claimed through its panel; a claim that is not due leaves the panel as it was.
void claimDaily(ShippedGame& game)
{
    game.closeMenuPopUps();
    game.tap("DailyRewardButton");
    for (int press = 0; press < 2; ++press) {
        game.tap("ClaimButton");
        if (game.shown("ClaimPanel"))
            game.tap("CloseClaimPanel");
    }
    game.tap("CloseDailyReward");
}

// One timer under test, as the shipped menu runs it: the saves of a player who meets it, its wait started at
// the current time, what it paid and how long (in trusted seconds) its wait has left; a negative wait means
// none is running.
struct Timer {
    virtual ~Timer() = default;
    virtual void prepare(ShippedGame& game) { game.prepareAtLevel(6); }
    virtual void begin(ShippedGame&) { }
    // Tries to take what is due (a claim, pressed twice); timers that pay by themselves do nothing.
    virtual void take(ShippedGame&) { }
    virtual int paid(ShippedGame& game) = 0;
    virtual double left(ShippedGame& game) = 0;
};

struct DailyTimer final : Timer {
    float coins { 0 };
    void begin(ShippedGame& game) override
    {
        claimDaily(game);
        coins = game.placed<MoneySystem>("MoneySystem")->Money;
    }
    void take(ShippedGame& game) override { claimDaily(game); }
    // The second claim of a cycle pays 200.
    int paid(ShippedGame& game) override { return static_cast<int>(game.placed<MoneySystem>("MoneySystem")->Money - coins) / 200; }
    double left(ShippedGame& game) override
    {
        DailyReward& daily = *game.placed<DailyReward>("DailyReward");
        return daily.canClaim ? -1 : secondsUntil(game, daily.nextClaimTime, true);
    }
};

struct GiftTimer final : Timer {
    int paid(ShippedGame& game) override { return static_cast<int>(game.log.count("GiftSystem: the three-day gift is given")); }
    double left(ShippedGame& game) override { return game.placed<GiftSystem>("GiftSystem")->timeToNextHeart.totalSeconds(); }
};

// The first menu at level 7 starts the first race.
struct RaceTimer final : Timer {
    void prepare(ShippedGame& game) override { game.prepareAtLevel(7); }
    int paid(ShippedGame& game) override { return game.store().getInt(keys::WhichRaceisNow); }
    double left(ShippedGame& game) override
    {
        EventRacing& race = *game.placed<EventRacing>("EventRacing");
        return race.eventActive ? race.remainingSeconds : -1;
    }
};

// A race was decided in another scene: the menu starts its pause.
struct PauseTimer final : Timer {
    void prepare(ShippedGame& game) override
    {
        game.prepareAtLevel(30);
        game.prepare([](engine::KeyValueStore& store) {
            store.setInt("EventPopUpShowed", 1);
            store.setInt("ModeSelective", 1);
            store.setInt("whenEventStarted", 7);
            store.setInt(keys::WhichRaceisNow, 1);
            store.setInt(keys::EvenRacingFinished, 1);
        });
    }
    // A pause pays the next race: its start level is written once.
    int paid(ShippedGame& game) override
    {
        return static_cast<int>(game.log.count("UntilNextEventRacing: the pause is over; the next race starts from level 30"));
    }
    double left(ShippedGame& game) override
    {
        UntilNextEventRacing& pause = *game.placed<UntilNextEventRacing>("EventRacing");
        return pause.eventActive ? pause.remainingSeconds : -1;
    }
};

// The three-day gift fell due while the game was closed: its ten minutes of infinite hearts run.
struct InfiniteHeartsTimer final : Timer {
    void prepare(ShippedGame& game) override
    {
        game.prepareAtLevel(6);
        game.prepare([&game](engine::KeyValueStore& store) {
            store.setText(keys::LastHeartInfinityGiftTime, engine::toPackedDateText(game.clock().localNow().addDays(-3), game.clock()));
        });
    }
    int paid(ShippedGame&) override { return 0; }
    double left(ShippedGame& game) override
    {
        HeartTimer& timer = *game.world().findObjectOfType<HeartTimer>();
        return timer.eventActive ? timer.remainingSeconds : -1;
    }
};

// The reminder the daily claim sends, shown when it falls due.
struct NotificationTimer final : Timer {
    void begin(ShippedGame& game) override { claimDaily(game); }
    int paid(ShippedGame& game) override
    {
        return static_cast<int>(
            game.log.count(std::string("Notification shown: \"") + dailyReminder + "\" \u2014 \"Claim your daily reward now!\""));
    }
    double left(ShippedGame& game) override
    {
        for (const auto& n : NotificationCenter::of(game.world()).service().scheduled())
            if (!n.shown && n.title == dailyReminder)
                return secondsUntil(game, n.fireTime, false);
        return -1;
    }
};

struct Jump {
    const char* name;
    std::vector<double> hours; // moves of the device clock, one after another, a second apart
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
    // A race the clock ended has no winner: the next one, 20 minutes longer, starts at once.
    { "race", "+24 h", 1, 40 * 60 },
    { "race", "-24 h", 0, 20 * 60 },
    { "race", "+7 days", 1, 40 * 60 },
    { "race", "-7 days", 0, 20 * 60 },
    { "race", "-7 days then +7 days", 0, 20 * 60 },
    { "pause", "+24 h", 1, -1 },
    { "pause", "-24 h", 0, 30 * 60 },
    { "pause", "+7 days", 1, -1 },
    { "pause", "-7 days", 0, 30 * 60 },
    { "pause", "-7 days then +7 days", 0, 30 * 60 },
    { "infinite hearts", "+24 h", 0, -1 },
    { "infinite hearts", "-24 h", 0, GiftSystem::GiftSeconds },
    // The period ran out, and the three-day gift that fell due meanwhile began a new one.
    { "infinite hearts", "+7 days", 0, GiftSystem::GiftSeconds },
    { "infinite hearts", "-7 days", 0, GiftSystem::GiftSeconds },
    { "infinite hearts", "-7 days then +7 days", 0, GiftSystem::GiftSeconds },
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

const Jump& jumpNamed(std::string_view name)
{
    for (const Jump& j : jumps)
        if (name == j.name)
            return j;
    ADD_FAILURE() << "no jump \"" << name << "\"";
    return jumps[0];
}

TEST(ClockJumpTest, EveryTimerAgainstDaysAndWeeksEitherWay)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timer) + ", " + c.jump);
        ShippedGame game;
        auto timer = makeTimer(c.timer);
        timer->prepare(game);
        game.open(content::kMainMenuScene);
        timer->begin(game);
        game.step(3);
        ASSERT_GE(timer->left(game), 0) << "the wait under test was not running before the jump";
        for (double hours : jumpNamed(c.jump).hours) {
            game.jump(TimeSpan::fromHours(hours));
            game.stepSeconds(1.2);
        }
        timer->take(game);
        game.stepSeconds(1.2);
        EXPECT_EQ(timer->paid(game), c.paid);
        if (c.left < 0)
            EXPECT_LT(timer->left(game), 0) << "a wait is still running";
        else
            EXPECT_NEAR(timer->left(game), c.left, 5);
    }
}

TEST(ClockJumpTest, AClockSetBackWhileClosedChangesNoWait)
{
    ShippedGame game;
    DailyTimer daily;
    daily.prepare(game);
    game.open(content::kMainMenuScene);
    daily.begin(game);
    game.close();
    game.clock().advance(TimeSpan::fromDays(-7));
    game.open(content::kMainMenuScene);
    game.stepSeconds(1.2);
    EXPECT_FALSE(game.placed<DailyReward>("DailyReward")->canClaim);
    EXPECT_NEAR(daily.left(game), 24 * 3600, 5);
    EXPECT_EQ(TrustedClock::of(game.world()).setBack(), TimeSpan::fromDays(7));
}

// A week set back while the game is closed, then the clock left there: the week is paid off by the time the
// game stays closed, and no more. Six days later nothing is due; eight days later (a day past the furthest
// time seen) the claim is, and the allowance is gone.
TEST(ClockJumpTest, AClockSetBackWhileClosedLocksARewardNoLongerThanTheSetBack)
{
    ShippedGame game;
    DailyTimer daily;
    daily.prepare(game);
    game.open(content::kMainMenuScene);
    daily.begin(game);
    for (const double days : { -7.0, 6.0, 2.0 }) {
        game.close();
        game.clock().advance(TimeSpan::fromDays(days));
        game.open(content::kMainMenuScene);
        game.stepSeconds(1.2);
        if (days == 6.0) {
            EXPECT_FALSE(game.placed<DailyReward>("DailyReward")->canClaim) << "six days back into a week set back";
        }
    }
    EXPECT_TRUE(game.placed<DailyReward>("DailyReward")->canClaim) << "a day past the furthest time seen";
    EXPECT_EQ(TrustedClock::of(game.world()).setBack(), TimeSpan {});
}

std::size_t claimsLogged(const ShippedGame& game)
{
    return static_cast<std::size_t>(std::count_if(game.log.lines().begin(), game.log.lines().end(),
        [](const engine::LogLine& line) { return line.text.rfind("DailyReward: day ", 0) == 0; }));
}

// The probe's toggle between starts: the device clock a week forwards, back, and forwards again, ten times
// over, the daily reward claimed at every start. Only the first week forwards may be an absence; each one
// after it is the same week again, so beyond the claim at the start one daily claim and one three-day gift are
// due, and trusted time ends a week ahead. (Before, every week forwards counted: 10 claims and 10 gifts, and
// trusted time seventy days ahead.)
TEST(ClockJumpTest, AWeekForwardsAndBackTenTimesBetweenStartsPaysOnlyTheFirstWeek)
{
    ShippedGame game;
    DailyTimer daily;
    daily.prepare(game);
    game.open(content::kMainMenuScene);
    daily.begin(game);
    const std::size_t claimsAtStart = claimsLogged(game);
    const std::size_t giftsAtStart = game.log.count("GiftSystem: the three-day gift is given");
    const engine::DateTime trustedAtStart = TrustedClock::of(game.world()).utcNow();
    const engine::DateTime deviceAtStart = game.clock().utcNow();
    for (int toggle = 0; toggle < 10; ++toggle) {
        for (const double days : { 7.0, -7.0 }) {
            game.close();
            game.clock().advance(TimeSpan::fromDays(days));
            game.open(content::kMainMenuScene);
            game.stepSeconds(1.2);
            claimDaily(game);
            game.stepSeconds(1.2);
        }
    }
    const double gameSeconds = (game.clock().utcNow() - deviceAtStart).totalSeconds();
    EXPECT_EQ(claimsLogged(game) - claimsAtStart, 1u);
    EXPECT_EQ(game.log.count("GiftSystem: the three-day gift is given") - giftsAtStart, 1u);
    const double ahead = (TrustedClock::of(game.world()).utcNow() - trustedAtStart).totalSeconds() - gameSeconds;
    EXPECT_NEAR(ahead, 7 * 24 * 3600, 60) << "trusted time ends a week and the time played ahead of where it began";
    std::printf("clock toggled a week forwards and back 10 times between starts: %zu daily claims and %zu gifts beyond the first "
                "claim (1 and 1 due), trusted time %.2f days ahead\n",
        claimsLogged(game) - claimsAtStart, game.log.count("GiftSystem: the three-day gift is given") - giftsAtStart, ahead / 86400.0);
}

}
