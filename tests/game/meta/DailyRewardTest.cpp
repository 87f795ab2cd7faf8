// Daily reward and gift in the shipped menu, claimed through its panel as a player does: the ladder across
// days and restarts, the cycle reset, the pop-up once per claimable period, the gift every three days however
// long the game was closed, their reminders, and the first claim's way into play.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/economy/MoneySystem.h"
#include "game/meta/DailyReward.h"
#include "game/meta/FirstDailyReward.h"
#include "game/meta/NotificationCenter.h"

#include "engine/DateText.h"
#include "engine/Transform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using engine::TimeSpan;

// Compared whole with a scheduled title in reminders(), so a change of wording in the game makes
// that lookup come back empty.
const char* const dailyReminder = "\U0001F31F Daily Reward Ready! \U0001F31F";
const char* const giftReminder = "\U0001F31F Get 10 Free Minutes of Hearts! \U0001F31F";
// Counted over a whole test: the log outlives close() and open(), so the figures in the gift tests
// add up across starts.
const char* const giftGiven = "GiftSystem: the three-day gift is given";

// GoogleTest builds a fresh fixture for each TEST_F, so saves, clock and log start anew in every
// test, while restarts inside one test keep them. The helpers drive the menu through its controls;
// the tests then read the store, the log and the placed components.
class DailyRewardTest : public ::testing::Test {
protected:
    // A player at `level` whose reward of this period was never announced, in the menu.
    void openMenu(int level = 6)
    {
        // Both saves have to be in place before the scene opens, because the menu decides on the
        // pop-up as it starts. A missing "DailyRewardPopUp" key means the pop-up is still to be
        // offered.
        game.prepareAtLevel(level);
        game.prepare([](engine::KeyValueStore& store) { store.deleteKey("DailyRewardPopUp"); });
        game.open(content::kMainMenuScene);
    }
    // A player coming back tomorrow: the game closed, a day later started again.
    void nextDay(TimeSpan later = TimeSpan::fromHours(24))
    {
        // Closed before the clock moves, so the menu meets the time as an absence at its next
        // start and not as a jump while it runs.
        game.close();
        game.clock().advance(later);
        game.open(content::kMainMenuScene);
    }
    // Into the reward's panel: the gift read first, then the pop-up when it stands there, else the menu's button.
    void openPanel()
    {
        // After three days or more away the gift panel can be open as well, and it is closed
        // before the reward's own controls are tapped.
        if (game.shown("CloseGift"))
            game.tap("CloseGift");
        // The pop-up comes once per claimable period, so after a restart in the same period the
        // menu's button is the way in. The ASSERT below leaves this helper only; the calling test
        // runs on after a failure.
        game.tap(game.shown("DailyRewardPopUp") ? "OpenDailyReward" : "DailyRewardButton");
        ASSERT_TRUE(game.shown("DailyRewardPanel"));
    }
    // Looked up on each call, so a test can go on using it after a restart without holding a
    // reference to an object of the closed scene.
    DailyReward& daily() { return *game.placed<DailyReward>("DailyReward"); }
    float coins() { return game.placed<MoneySystem>("MoneySystem")->Money; }
    std::string text(const char* name) { return game.find(name)->getComponent<engine::UiText>()->text; }
    bool claimInteractable() { return game.find("ClaimButton")->getComponent<engine::UiButton>()->interactable; }
    engine::DateTime storedClaimTime()
    {
        // Read as local time, the kind the tests compare it with. Unreadable text records a
        // failure and gives a default date: ASSERT cannot be used in a function that returns a
        // value, and dereferencing an empty optional would be undefined.
        auto stored = engine::parseDateText(game.store().getText("NextClaimTime"), engine::DateTimeKind::Local);
        EXPECT_TRUE(stored) << "\"" << game.store().getText("NextClaimTime") << "\"";
        return stored ? *stored : engine::DateTime {};
    }
    // Counts the claimed marks under the day anchors. Copies made at run time are told from
    // children placed in the scene by the "(Clone)" ending, and marks already being destroyed are
    // left out, so those of a finished cycle cannot add to the new one's.
    int markers()
    {
        int count = 0;
        for (auto& anchor : daily().claimedPositions)
            for (auto* child : anchor->transform().children())
                if (!child->gameObject().isDestroying() && child->gameObject().name().ends_with("(Clone)"))
                    ++count;
        return count;
    }
    // Reminders on the hour-based channel with this title.
    std::vector<sdk::ScheduledNotification> reminders(std::string_view title)
    {
        // Collects copies, so the result stays valid after the game is closed. Notifications
        // already shown are not filtered out.
        std::vector<sdk::ScheduledNotification> found;
        for (const auto& n : NotificationCenter::of(game.world()).service().scheduled())
            if (n.title == title && n.channel == "default_channel")
                found.push_back(n);
        return found;
    }

    testsupport::ShippedGame game;
};

TEST_F(DailyRewardTest, BelowLevelSixNothingRuns)
{
    openMenu(5);
    EXPECT_FALSE(game.shown("DailyRewardButton"));
    EXPECT_FALSE(game.shown("DailyRewardPopUp"));
    EXPECT_TRUE(daily().idle());
    EXPECT_FALSE(game.store().hasKey("NextClaimTime"));
    float before = coins();
    // Calls the handler directly, since there is no button to tap at this level: the refusal has
    // to come from the handler itself and not just from the hidden control.
    daily().ClaimButton();
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(game.store().hasKey("Day"));
}

TEST_F(DailyRewardTest, FirstVisitIsReadyAtOnceAndThePopUpShowsOncePerPeriod)
{
    openMenu();
    // A first visit stores a claim time one hour in the past, which is what makes the reward ready
    // without any wait.
    EXPECT_EQ(storedClaimTime(), game.clock().localNow().addHours(-1));
    ASSERT_TRUE(game.shown("DailyRewardPopUp"));
    game.tap("OpenDailyReward");
    EXPECT_FALSE(game.shown("DailyRewardPopUp"));
    EXPECT_EQ(text("DailyTimer"), "Ready!");
    EXPECT_TRUE(claimInteractable());
    EXPECT_TRUE(game.shown("Shining"));

    // Nothing has been claimed yet, so this start falls in the same period and the pop-up has
    // already had its turn.
    game.restart();
    EXPECT_FALSE(game.shown("DailyRewardPopUp")) << "shown again in the same claimable period";

    openPanel();
    game.tap("ClaimButton");
    game.tap("CloseClaimPanel");
    // Only this second comes off the 24 hours, giving 23:59:59. The stepSeconds call lets the
    // one-second tick refresh the text and the button without shortening the wait.
    game.clock().advance(TimeSpan::fromSeconds(1));
    game.stepSeconds(1.1);
    EXPECT_EQ(text("DailyTimer"), "23:59:59");
    EXPECT_FALSE(claimInteractable());
    EXPECT_FALSE(game.shown("Shining"));
    EXPECT_FALSE(game.store().hasKey("DailyRewardPopUp"));
    nextDay();
    EXPECT_TRUE(game.shown("DailyRewardPopUp")) << "armed again by the wait";
}

TEST_F(DailyRewardTest, AClaimArmsThePopUpForTheNextPeriodWithoutATickBetween)
{
    openMenu();
    openPanel();
    game.tap("ClaimButton");
    game.tap("CloseClaimPanel");
    game.tap("CloseDailyReward");
    // The clock jumps past the wait before the one-second tick has seen the reward locked.
    game.clock().advance(TimeSpan::fromHours(25));
    game.stepSeconds(1.1);
    // 25 hours is one hour past the wait, so the first tick already finds the reward ready. The
    // claim itself must therefore have armed the pop-up; no tick in the locked state could do it.
    EXPECT_TRUE(game.shown("DailyRewardPopUp")) << "the next claimable period offers the pop-up too";
    game.tap("OpenDailyReward");
    EXPECT_EQ(text("DailyTimer"), "Ready!");
}

TEST_F(DailyRewardTest, LadderPaysEachDayThenTheCycleStartsAgain)
{
    struct Claim {
        int coins;
        int punch;
        // The stored "Day" after the claim. It is also the number of marks on the panel and picks
        // the "ClaimDay" card shown.
        int dayAfter;
    };
    // Seven claims fill a cycle and the eighth falls back to day 1. The ninth is there to show
    // that the extra punch of day 2 comes back too, not just the first day's coins.
    const Claim claims[] = { { 100, 0, 1 }, { 200, 1, 2 }, { 300, 0, 3 }, { 400, 0, 4 }, { 500, 0, 5 }, { 600, 0, 6 },
        { 1000, 0, 7 }, { 100, 0, 1 }, { 200, 1, 2 } };
    openMenu();
    float kept = coins();
    for (std::size_t i = 0; i < std::size(claims); ++i) {
        SCOPED_TRACE("claim " + std::to_string(i + 1));
        if (i > 0) {
            nextDay();
            EXPECT_EQ(coins(), kept) << "the coins of the claims before were kept over the restart";
        }
        // Both starting values are read after the restart, so the differences below hold what this
        // claim paid and nothing else.
        int punch = game.store().getInt("PunchPowerCounts");
        float before = coins();
        openPanel();
        ASSERT_TRUE(claimInteractable());
        game.tap("ClaimButton");
        EXPECT_EQ(coins() - before, static_cast<float>(claims[i].coins));
        EXPECT_EQ(game.store().getInt("PunchPowerCounts") - punch, claims[i].punch);
        EXPECT_EQ(game.store().getInt("Day"), claims[i].dayAfter);
        EXPECT_EQ(markers(), claims[i].dayAfter);
        EXPECT_TRUE(game.shown("ClaimPanel"));
        EXPECT_TRUE(game.shown("ClaimDay" + std::to_string(claims[i].dayAfter)));
        game.tap("CloseClaimPanel");
        game.tap("CloseDailyReward");
        kept = coins();
    }
}

TEST_F(DailyRewardTest, ASecondClaimInTheSamePeriodIsIgnored)
{
    openMenu();
    float before = coins();
    openPanel();
    game.tap("ClaimButton");
    game.tap("CloseClaimPanel");
    // At once, before the tick has locked the control, and again just before the day is over.
    game.tap("ClaimButton");
    game.clock().advance(TimeSpan::fromHours(23.9));
    game.stepSeconds(1.1);
    game.tap("ClaimButton");
    // A claim that pays opens this panel, so its absence shows that the last tap was refused. At
    // 23.9 hours six minutes of the wait are left.
    EXPECT_FALSE(game.shown("ClaimPanel"));
    EXPECT_EQ(coins() - before, 100);
    EXPECT_EQ(game.store().getInt("Day"), 1);
}

TEST_F(DailyRewardTest, AMissedDayKeepsTheCycleAndTheClaimSendsTheReminder)
{
    openMenu();
    openPanel();
    game.tap("ClaimButton");
    nextDay(TimeSpan::fromDays(3));
    float before = coins();
    openPanel();
    game.tap("ClaimButton");
    // 200 is the pay of the second day: three days away neither start the ladder again at 100 nor
    // skip ahead to a later day.
    EXPECT_EQ(coins() - before, 200);
    EXPECT_EQ(game.store().getInt("Day"), 2);
    const auto sent = reminders(dailyReminder);
    ASSERT_EQ(sent.size(), 1u) << "each start has its own schedule in memory; this one saw one claim";
    EXPECT_EQ(sent[0].largeIcon, "rewardl");
    // The reminder's time is in UTC while "NextClaimTime" is local; both lie 24 hours after the
    // claim.
    EXPECT_EQ(sent[0].fireTime, game.clock().utcNow().addHours(24));
}

TEST_F(DailyRewardTest, StoredTimesFromElsewhereAreBoundedOrReplaced)
{
    struct Case {
        const char* name;
        // A function and not a fixed text, because the stored time has to be worked out from the
        // clock at the moment the case is prepared.
        std::function<std::string(engine::DateTime localNow)> stored;
        bool ready;
        // A time seven days ahead is cut to 24 hours from now. Text that is no date is replaced by
        // an hour ago, the same value as on a first visit.
        TimeSpan waitAfter; // what "NextClaimTime" holds then, from now
        const char* warning;
    };
    const Case cases[] = {
        { "a week ahead", [](engine::DateTime now) { return engine::toDateText(now.addDays(7)); }, false, TimeSpan::fromHours(24),
            "more than 24 h ahead" },
        { "not a date", [](engine::DateTime) { return std::string("tomorrow"); }, true, TimeSpan::fromHours(-1),
            "DailyReward: stored \"NextClaimTime\" cannot be read: \"tomorrow\" is not date text (yyyy-MM-dd HH:mm:ss); the reward is ready" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game is closed before its saves are changed, and the log is emptied so that a
        // warning from the case before cannot satisfy this one.
        game.close();
        game.log.clear();
        game.prepareAtLevel(6);
        game.prepare([&](engine::KeyValueStore& store) { store.setText("NextClaimTime", c.stored(game.clock().localNow())); });
        game.open(content::kMainMenuScene);
        EXPECT_EQ(daily().canClaim, c.ready);
        EXPECT_EQ(storedClaimTime(), game.clock().localNow() + c.waitAfter);
        EXPECT_TRUE(std::any_of(game.log.lines().begin(), game.log.lines().end(), [&](const engine::LogLine& line) {
            return line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
        }));
        openPanel();
        EXPECT_EQ(text("DailyTimer"), c.ready ? "Ready!" : "24:00:00");
    }
}

// Saves whose clock keys lie near the calendar's end (a damaged file, an edit by hand) once moved trusted time
// to the year 9999: the gift's period then overflowed, the panel opened on every start and could not be closed.
// The key table's reader drops those values with a warning as the game starts; the gift keeps its rule.
TEST_F(DailyRewardTest, ClockKeysNearTheCalendarsEndAreDroppedAndTheGiftKeepsItsPeriod)
{
    game.prepareAtLevel(6);
    game.prepare([](engine::KeyValueStore& store) {
        store.setText("ClockLastSeen", "3155378975990000000");
        store.setText("ClockSetBack", "2516031780186124887");
        store.setText("LastHeartInfinityGiftTime", "-6067993060864650249");
    });
    game.open(content::kMainMenuScene);
    for (const char* key : { "ClockLastSeen", "ClockSetBack", "LastHeartInfinityGiftTime" }) {
        // Only the start and the end of the warning are compared; the text between them is left
        // open.
        const std::string said = std::string("Preference \"") + key + "\" holds ";
        EXPECT_TRUE(std::any_of(game.log.lines().begin(), game.log.lines().end(), [&](const auto& line) {
            return line.level == engine::LogLevel::Warning && line.text.starts_with(said) && line.text.ends_with("deleted, so it reads as never set");
        })) << key;
    }
    // Sixty frames give a gift that is wrongly due the time to appear before the counts are read.
    game.step(60);
    EXPECT_EQ(game.log.count(giftGiven), 0u) << "a fresh period starts now";
    EXPECT_FALSE(game.shown("GiftPanel"));
    nextDay(TimeSpan::fromDays(4));
    EXPECT_EQ(game.log.count(giftGiven), 1u);
    ASSERT_TRUE(game.shown("GiftPanel"));
    game.tap("CloseGift");
    game.stepSeconds(1.1);
    EXPECT_FALSE(game.shown("GiftPanel"));
    // The period began again when the gift was given, so a minute later nearly three days are
    // still to go.
    nextDay(TimeSpan::fromMinutes(1));
    EXPECT_FALSE(game.shown("GiftPanel")) << "the next start opens on the menu, not on the gift again";
    EXPECT_EQ(game.log.count(giftGiven), 1u);
}

TEST_F(DailyRewardTest, GiftComesEveryThreeDaysOnceHoweverLongTheGameWasClosed)
{
    openMenu();
    EXPECT_EQ(reminders(giftReminder).size(), 1u);
    EXPECT_FALSE(game.shown("GiftPanel"));
    auto start = game.clock().localNow();
    nextDay(TimeSpan::fromDays(4));
    EXPECT_TRUE(game.shown("GiftPanel"));
    EXPECT_TRUE(game.store().hasKey("HeartInfinityTimer"));
    EXPECT_EQ(game.log.count(giftGiven), 1u);
    // The schedule lives in memory and starts empty with each start, so an empty list means that
    // this second start sent no reminder.
    EXPECT_TRUE(reminders(giftReminder).empty()) << "the reminder is sent for the first period only";
    auto period = engine::parsePackedDateText(game.store().getText("LastHeartInfinityGiftTime"), game.clock());
    ASSERT_TRUE(period);
    // The new period runs from the moment the gift was given, day 4, and not from day 3 when it
    // fell due. The extra day is not credited towards the next gift.
    EXPECT_EQ(*period, start.addDays(4));
    game.tap("CloseGift");
    game.stepSeconds(1.1);
    EXPECT_FALSE(game.shown("GiftPanel"));
    EXPECT_TRUE(game.shown("InfinityHearts")) << "the top bar shows the gift's infinite hearts";

    // 71.9 hours leave six minutes of the three days; the 0.1 below completes the 72, and the gift
    // is due as soon as they are reached.
    game.clock().advance(TimeSpan::fromHours(71.9));
    game.step(3);
    EXPECT_EQ(game.log.count(giftGiven), 1u);
    game.clock().advance(TimeSpan::fromHours(0.1));
    game.step();
    EXPECT_EQ(game.log.count(giftGiven), 2u);
    EXPECT_TRUE(game.shown("GiftPanel"));
}

TEST_F(DailyRewardTest, TheFirstClaimOffersPlayOncePerInstall)
{
    openMenu();
    openPanel();
    game.tap("ClaimButton");
    ASSERT_TRUE(game.shown("ClaimAndPlay"));
    game.tap("ClaimAndPlay");
    EXPECT_EQ(game.store().getInt("FirstTimePressOkay"), 1);
    EXPECT_TRUE(game.reach(content::kMainGamePlayScene));

    game.close();
    game.clock().advance(TimeSpan::fromHours(24));
    game.open(content::kMainMenuScene);
    openPanel();
    game.tap("ClaimButton");
    EXPECT_TRUE(game.shown("ClaimPanel"));
    EXPECT_FALSE(game.shown("ClaimAndPlay")) << "offered again after it was used";
    // A press that reaches the hidden control's handler all the same starts nothing.
    engine::Transform* hidden = game.find("ClaimPanel")->transform().find("Card/Actions/ClaimAndPlay");
    // Fatal on purpose, as the pointer is dereferenced below.
    ASSERT_NE(hidden, nullptr);
    const std::size_t loads = game.world().scenes().loadedCount();
    hidden->gameObject().getComponent<FirstDailyReward>()->FirstTimePress();
    game.tap("CloseClaimPanel");
    game.step(30);
    // The count would also show the menu being loaded a second time, which the active scene's name
    // alone could not. The thirty frames before it leave time for a load to finish.
    EXPECT_EQ(game.world().scenes().loadedCount(), loads);
    EXPECT_EQ(game.world().activeScene(), content::kMainMenuScene);
}

}
