// Daily reward and gift: the ladder across days and restarts, the cycle reset, the pop-up once per claimable
// period, the gift every three days however long the game was closed, and their reminders.
#include "MetaWorld.h"

#include "game/economy/MoneySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/CallNotification.h"
#include "game/meta/DailyReward.h"
#include "game/meta/FirstDailyReward.h"
#include "game/meta/GiftSystem.h"
#include "game/meta/NewNotification.h"
#include "game/meta/NotificationCenter.h"
#include "game/menus/SceneManage.h"

#include "engine/DateText.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

namespace {

using engine::TimeSpan;

// References into the world that is open now. The build callback fills them again on each opening,
// so a reference copied out of here must not be used after a close.
struct Menu {
    engine::Ref<DailyReward> daily;
    engine::Ref<GiftSystem> gift;
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::UiText> timerText;
    engine::Ref<engine::UiButton> claim;
    engine::Ref<engine::GameObject> popUp, claimPanel, select7, getFreeHearts;
};

// Panels start inactive, so finding one active later proves that the code under test showed it.
engine::GameObject& hidden(engine::World& w, const char* name)
{
    auto& object = w.createObject(name);
    object.setActive(false);
    return object;
}

// Wires the parts by hand in place of a scene. The reward, the gift and the notifications share
// one world, because a claim and the first gift period both schedule reminders through the same
// CallNotification.
Menu buildMenu(engine::World& w)
{
    Menu m;
    auto& money = w.createObject("MoneySystem").addComponent<MoneySystem>();
    money.Money = 0;
    m.money = money;
    auto& notifications = w.createObject("Notifications");
    auto& newNotification = notifications.addComponent<NewNotification>();
    auto& call = notifications.addComponent<CallNotification>();
    call.newNotification = newNotification;

    auto& root = w.createObject("DailyReward");
    auto& daily = root.addComponent<DailyReward>();
    daily.moneySystem = money;
    daily.callNotification = call;
    for (int k = 0; k < DailyReward::Days; ++k) {
        // Names count from 1 while the arrays count from 0, so the anchor "Day1" sits at index 0.
        auto& anchor = w.createObject("Day" + std::to_string(k + 1), root);
        anchor.transform().setPosition({ static_cast<float>(k), 0, 0 });
        daily.claimedPositions[static_cast<std::size_t>(k)] = anchor;
        daily.claimDaysinPanel[static_cast<std::size_t>(k)] = hidden(w, "ClaimDay");
    }
    // The marker prefabs build nothing of their own. The tests just need their copies, which
    // markers recognises by the "(Clone)" ending.
    daily.Claimed = { "Clear", [](engine::GameObject&) { } };
    daily.ClaimedDay7 = { "Clear 7 Day", [](engine::GameObject&) { } };
    // Goes through pointers to the two fields so that one body can build both selectors and assign
    // each through *selector. Both get the two named children, with the message box hidden.
    for (auto* selector : { &daily.Select, &daily.Select7 }) {
        auto& s = w.createObject(selector == &daily.Select ? "Select" : "Select7", root);
        w.createObject("MessageBox", s).setActive(false);
        w.createObject("Fx_Star", s);
        *selector = s;
    }
    m.select7 = daily.Select7;
    m.claimPanel = daily.ClaimPanel = hidden(w, "ClaimPanel");
    m.popUp = daily.PopUpObj = hidden(w, "PopUp");
    daily.Shining = hidden(w, "Shining");
    m.timerText = daily.timerText = w.createObject("DailyTimer").addComponent<engine::UiText>();
    m.claim = daily.claim_Button = w.createObject("Claim").addComponent<engine::UiButton>();
    m.daily = daily;

    auto& hearts = w.createObject("HeartSystem");
    auto& heartSystem = hearts.addComponent<HeartSystem>();
    heartSystem.heartTimer = hearts.addComponent<HeartTimer>();
    auto& gift = w.createObject("GiftSystem").addComponent<GiftSystem>();
    gift.heartSystem = heartSystem;
    gift.callNotification = call;
    m.getFreeHearts = gift.GetFreeHearts = hidden(w, "GetFreeHearts");
    m.gift = gift;
    return m;
}

class DailyRewardTest : public ::testing::Test {
protected:
    // The level goes into the store before the world is built, because the menu decides on opening
    // whether it runs. The default of 6 is the lowest level at which these tests find it working.
    void open(int level = 6)
    {
        meta.store->setInt("MyLevel", level);
        meta.open([this](engine::World& w) { menu = buildMenu(w); });
    }
    // Counts day markers by looking at what hangs under the anchors. Objects already marked for
    // destruction are left out, as they may still be listed as children until they are really
    // removed.
    int markers() const
    {
        int count = 0;
        for (auto& anchor : menu.daily->claimedPositions)
            for (auto* child : anchor->transform().children())
                if (!child->gameObject().isDestroying() && child->gameObject().name().ends_with("(Clone)"))
                    ++count;
        return count;
    }
    // Copies the titles, so the result stays valid after the world closes. Shown and waiting
    // entries are both listed.
    std::vector<std::string> scheduledTitles()
    {
        std::vector<std::string> titles;
        for (const auto& n : NotificationCenter::of(*meta.world).service().scheduled())
            titles.push_back(n.title);
        return titles;
    }
    // A claim a day later, after a restart, as a player coming back tomorrow does.
    void nextDay()
    {
        meta.close();
        // The day passes while no world is open, so the next menu has to work out from the stored
        // time that the reward is due.
        meta.clock->advance(TimeSpan::fromHours(24));
        open();
    }

    MetaWorld meta;
    Menu menu;
};

// One level under the limit. No claim time may be written either, or the player's first visit at
// level 6 would no longer count as a first visit.
TEST_F(DailyRewardTest, BelowLevelSixNothingRuns)
{
    open(5);
    EXPECT_TRUE(menu.daily->idle());
    EXPECT_FALSE(meta.store->hasKey("NextClaimTime"));
    menu.daily->ClaimButton();
    EXPECT_EQ(menu.money->Money, 0);
}

TEST_F(DailyRewardTest, FirstVisitIsReadyAtOnceAndThePopUpShowsOncePerPeriod)
{
    open();
    // The stored text is read as local time, to match the local clock it is compared with below.
    auto stored = engine::parseDateText(meta.store->getText("NextClaimTime"), engine::DateTimeKind::Local);
    ASSERT_TRUE(stored);
    // A first visit stores a time one hour in the past, so the reward is due at once by the same
    // comparison as on later days.
    EXPECT_EQ(*stored, meta.clock->localNow().addHours(-1));
    EXPECT_EQ(menu.timerText->text, "Ready!");
    EXPECT_TRUE(menu.claim->interactable);
    EXPECT_TRUE(menu.popUp->activeSelf());

    // Opens again without moving the clock and without a claim, so the claimable period is still
    // the same one.
    meta.reopen();
    EXPECT_FALSE(menu.popUp->activeSelf()) << "shown again in the same claimable period";

    menu.daily->ClaimButton();
    // One second is taken off the 24-hour wait, which gives 23:59:59. The frames after it let the
    // one-second tick write the text and lock the button.
    meta.clock->advance(TimeSpan::fromSeconds(1));
    meta.stepSeconds(1.1);
    EXPECT_EQ(menu.timerText->text, "23:59:59");
    EXPECT_FALSE(menu.claim->interactable);
    // This key remembers that the pop-up was shown. It has to be gone while the wait runs, or the
    // next day's pop-up would be held back.
    EXPECT_FALSE(meta.store->hasKey("DailyRewardPopUp"));
    nextDay();
    EXPECT_TRUE(menu.popUp->activeSelf()) << "armed again by the wait";
}

TEST_F(DailyRewardTest, AClaimArmsThePopUpForTheNextPeriodWithoutATickBetween)
{
    open();
    // Hidden by hand, so that finding it active at the end means it was shown a second time and
    // not left over from the opening.
    menu.popUp->setActive(false);
    menu.daily->ClaimButton();
    // The clock jumps past the wait before the one-second tick has seen the reward locked.
    meta.clock->advance(TimeSpan::fromHours(25));
    meta.stepSeconds(1.1);
    EXPECT_EQ(menu.timerText->text, "Ready!");
    EXPECT_TRUE(menu.popUp->activeSelf()) << "the next claimable period offers the pop-up too";
}

TEST_F(DailyRewardTest, LadderPaysEachDayThenTheCycleStartsAgain)
{
    // dayAfter is checked twice, against the stored day and against the number of markers on the
    // panel.
    struct Claim {
        int coins;
        int punch;
        int dayAfter;
    };
    // Nine claims for a seven-day ladder. After the seventh the stored day is 7, and the eighth
    // pays 100 again and leaves day 1, with a single marker in place of seven. The ninth shows
    // that the punch belongs to day 2 of the new cycle too.
    const Claim claims[] = { { 100, 0, 1 }, { 200, 1, 2 }, { 300, 0, 3 }, { 400, 0, 4 }, { 500, 0, 5 }, { 600, 0, 6 },
        { 1000, 0, 7 }, { 100, 0, 1 }, { 200, 1, 2 } };
    open();
    for (std::size_t i = 0; i < std::size(claims); ++i) {
        SCOPED_TRACE("claim " + std::to_string(i + 1));
        if (i > 0)
            nextDay();
        // The counter lives in the store and grows across the days, so the row is compared with
        // the difference: the ninth claim takes it from 1 to 2.
        int punch = meta.store->getInt("PunchPowerCounts");
        float before = menu.money->Money;
        ASSERT_TRUE(menu.daily->canClaim);
        menu.daily->ClaimButton();
        EXPECT_EQ(menu.money->Money - before, static_cast<float>(claims[i].coins));
        EXPECT_EQ(meta.store->getInt("PunchPowerCounts") - punch, claims[i].punch);
        EXPECT_EQ(meta.store->getInt("Day"), claims[i].dayAfter);
        // One frame passes before counting, so markers created or removed by the claim have
        // settled.
        meta.step();
        EXPECT_EQ(markers(), claims[i].dayAfter);
        EXPECT_TRUE(menu.claimPanel->activeSelf());
        // Closed again so that the next claim has to open it itself.
        menu.claimPanel->setActive(false);
        // Kept for the next open: the saver would store it.
        meta.store->setFloat("Money", menu.money->Money);
        menu.money->Money = 0;
    }
}

TEST_F(DailyRewardTest, ASecondClaimInTheSamePeriodIsIgnored)
{
    open();
    menu.daily->ClaimButton();
    menu.daily->ClaimButton();
    // Six minutes short of the full wait, so the third press is still too early. A total of 100
    // coins then means that neither of the later presses paid, as day 2 would have raised it to
    // 300.
    meta.clock->advance(TimeSpan::fromHours(23.9));
    meta.stepSeconds(1.1);
    menu.daily->ClaimButton();
    EXPECT_EQ(menu.money->Money, 100);
    EXPECT_EQ(meta.store->getInt("Day"), 1);
}

TEST_F(DailyRewardTest, AMissedDayKeepsTheCycleAndTheClaimSendsTheReminder)
{
    open();
    menu.daily->ClaimButton();
    meta.close();
    // Three days is longer than one claimable period, yet the player goes on with day 2 instead of
    // falling back to day 1.
    meta.clock->advance(TimeSpan::fromDays(3));
    open();
    menu.daily->ClaimButton();
    // Building the menu sets the money to 0, so this is the second claim alone, without the 100
    // from the first.
    EXPECT_EQ(menu.money->Money, 200);
    auto& service = NotificationCenter::of(*meta.world).service();
    int reminders = 0;
    for (const auto& n : service.scheduled())
        if (n.title == "\U0001F31F Daily Reward Ready! \U0001F31F") {
            ++reminders;
            EXPECT_EQ(n.largeIcon, "rewardl");
            // Fire times are kept in UTC, unlike the local claim time, so the comparison uses
            // utcNow.
            EXPECT_EQ(n.fireTime, meta.clock->utcNow().addHours(24));
        }
    EXPECT_EQ(reminders, 1) << "each menu has its own service in memory; this one saw one claim";
}

TEST_F(DailyRewardTest, StoredTimesFromElsewhereAreBoundedOrReplaced)
{
    struct Case {
        const char* name;
        // A function and not a fixed text, because the stored value has to be relative to the
        // clock at the moment the case runs.
        std::function<std::string(engine::DateTime localNow)> stored;
        bool ready;
        const char* warning;
    };
    const Case cases[] = {
        { "a week ahead", [](engine::DateTime now) { return engine::toDateText(now.addDays(7)); }, false, "more than 24 h ahead" },
        { "not a date", [](engine::DateTime) { return std::string("tomorrow"); }, true, "is no date text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world is closed before its store is replaced, so nothing it saves on closing can
        // reach the new one.
        meta.close();
        meta.store = std::make_shared<engine::KeyValueStore>();
        // Written before the opening, which is when the stored time is read and judged.
        meta.store->setText("NextClaimTime", c.stored(meta.clock->localNow()));
        open();
        EXPECT_EQ(menu.daily->canClaim, c.ready);
        // The log is kept for the whole test, so each case searches for its own warning text and
        // cannot be satisfied by the other's.
        EXPECT_TRUE(std::any_of(meta.log.lines().begin(), meta.log.lines().end(), [&](const engine::LogLine& line) {
            return line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
        }));
        if (!c.ready) {
            // A time a week ahead is cut to the longest wait a claim can give, 24 hours from now.
            // Without that limit the player would be locked out for seven days.
            EXPECT_EQ(menu.daily->nextClaimTime, meta.clock->localNow().addHours(24));
        }
    }
}

TEST_F(DailyRewardTest, GiftComesEveryThreeDaysOnceHoweverLongTheGameWasClosed)
{
    open();
    auto titles = scheduledTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "\U0001F31F Get 10 Free Minutes of Hearts! \U0001F31F"), 1);
    // Taken before the four days pass, to show below where the new period begins.
    auto start = meta.clock->localNow();
    meta.close();
    meta.clock->advance(TimeSpan::fromDays(4));
    open();
    EXPECT_TRUE(menu.getFreeHearts->activeSelf());
    EXPECT_TRUE(meta.store->hasKey("HeartInfinityTimer"));
    EXPECT_EQ(meta.log.count("GiftSystem: the three-day gift is given"), 1u);
    EXPECT_TRUE(scheduledTitles().empty()) << "the reminder is sent for the first period only";
    auto period = engine::parsePackedDateText(meta.store->getText("LastHeartInfinityGiftTime"), *meta.clock);
    ASSERT_TRUE(period);
    // The new period starts at the opening on day 4, not on day 3 when the gift fell due. Counting
    // from day 3 would bring the next gift a day earlier.
    EXPECT_EQ(*period, start.addDays(4));

    meta.clock->advance(TimeSpan::fromHours(71.9));
    meta.step(3);
    EXPECT_EQ(meta.log.count("GiftSystem: the three-day gift is given"), 1u);
    // 71.9 + 0.1 gives exactly 72 hours, so the gift is due at the very moment the period is full,
    // not just after it.
    meta.clock->advance(TimeSpan::fromHours(0.1));
    meta.step();
    EXPECT_EQ(meta.log.count("GiftSystem: the three-day gift is given"), 2u);
}

TEST_F(DailyRewardTest, FirstPressStartsPlayOnce)
{
    int loads = 0;
    open();
    // Registered before the press, so the load has a scene to find. Its build function is used as
    // a counter.
    meta.world->scenes().registerScene("LoadingScene", [&](engine::World&) { ++loads; });
    auto& first = meta.world->createObject("First").addComponent<FirstDailyReward>();
    auto& scenes = meta.world->createObject("SceneManage").addComponent<SceneManage>();
    first.sceneManager = scenes;
    first.FirstTimePress();
    first.FirstTimePress();
    // Gives a requested load the frames it needs before the counter is read. A second load from
    // the second press would be seen here as well.
    meta.step(2);
    EXPECT_EQ(meta.store->getInt("FirstTimePressOkay"), 1);
    EXPECT_EQ(loads, 1);
}

}
