// Hearts: the first run, every spending path with and without an infinite period, the infinite period's
// arithmetic, the two-hour refill across restarts, the five-hour free-heart wait, clocks moved by a day and
// stored times that cannot be read, in the shipped menu and gameplay scenes. Time comes from a manual clock
// and a fixed frame length.
#include "content/GameScenes.h"
#include "content/HeartsContent.h"
#include "game/lives/BuySystem.h"
#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/economy/MoneySystem.h"
#include "game/lives/StatsSystem.h"
#include "game/level/gameSceneSystem.h"
#include "game/lives/minusHeart.h"

#include "engine/DateText.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Opens the shipped menu or gameplay scene on a store and a clock that the tests set by hand, and
// checks how hearts are spent, bought, refilled and made infinite. Opening a scene gathers
// references to its components, which the tests call directly; the effects are read back from the
// store, the displayed texts and the panels. Moving the clock changes the date at once, but
// components notice it only when frames are stepped. Store and clock outlive a world, so a wait
// can run on while the game is closed.
struct Menu {
    engine::Ref<HeartSystem> hearts;
    engine::Ref<HeartTimer> timer;
    engine::Ref<HeartManager> manager;
    engine::Ref<FreeHeartTimer> freeHeart;
    engine::Ref<BuySystem> buy;
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::UiText> refillText, periodText, countText, freeText;
    engine::Ref<engine::GameObject> noMoreHearts, getFreeHearts, infinityHearts, notInfinityHearts, isOn, ifOff,
        moneyPanel;
};

// In a level the leave control is a HeartSystem too, the same type that runs the hearts in the
// menu.
struct Level {
    engine::Ref<StatsSystem> stats;
    engine::Ref<engine::GameObject> noMoreHearts;
    engine::Ref<HeartSystem> leave;
};

// An empty reference gives an empty result, so lookups can be chained without a check at each
// step.
template<class T>
engine::Ref<T> componentOf(const engine::Ref<engine::GameObject>& object)
{
    return object ? object->getComponent<T>() : nullptr;
}

class HeartTest : public ::testing::Test {
protected:
    HeartTest()
    {
        // Two hours east of UTC, so a value read on the wrong clock is off by two hours.
        clock->setLocalOffset(TimeSpan::fromHours(2));
    }

    // Starts the game on whatever the store and the clock hold at this moment, so a test prepares
    // both first. Only the references of the scene asked for are gathered; the other set keeps its
    // old value.
    void open(const char* scene = "MainMenu")
    {
        world = std::make_unique<engine::World>(engine::WorldSettings { .store = store, .clock = clock });
        // At a tenth of a second per frame, half a second of stepping is five frames.
        runner = std::make_unique<engine::HeadlessRunner>(*world, 0.1f);
        // The options are read from the data folder of the source tree, so the tests run against
        // the shipped data and not a copy of it.
        content::registerGameScenes(*world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        EXPECT_TRUE(testing_support::succeeded(world->loadScene(scene)));
        // The load takes effect at the end of the first frame; the scene's first frame is the second.
        runner->step(2);
        if (std::string(scene) == "MainMenu")
            menu = findMenu(*world);
        else
            level = findLevel(*world);
    }

    void restart(const char* scene = "MainMenu")
    {
        // Shutdown comes while world and runner still exist, as a quit would; then the runner goes
        // before the world it was built on.
        world->shutdown();
        runner.reset();
        world.reset();
        open(scene);
    }

    // The shipped menu's heart components and the displays they write.
    static Menu findMenu(engine::World& w)
    {
        Menu m;
        HeartSystem* hearts = w.findObjectOfType<HeartSystem>();
        // Without a heart system there is nothing to follow, and every reference stays empty.
        if (!hearts)
            return m;
        m.hearts = hearts;
        m.timer = hearts->heartTimer;
        m.manager = hearts->heartManager;
        m.freeHeart = hearts->freeHeartTimer;
        m.refillText = m.manager ? m.manager->timerText.ref() : nullptr;
        m.periodText = hearts->TimerShow;
        m.countText = hearts->HowMuchHeartsYouHave;
        m.freeText = m.freeHeart ? m.freeHeart->timerText.ref() : nullptr;
        m.noMoreHearts = hearts->NoMoreHearts;
        m.getFreeHearts = m.manager ? m.manager->GetFreeHearts.ref() : nullptr;
        m.infinityHearts = hearts->InfinityHearts;
        m.notInfinityHearts = hearts->NotInfinityHearts;
        m.isOn = m.freeHeart ? m.freeHeart->IsOn.ref() : nullptr;
        m.ifOff = m.freeHeart ? m.freeHeart->IfOff.ref() : nullptr;
        // The purchases are handled by a component on the no-more-hearts panel itself, so that
        // panel has to be found first.
        m.buy = componentOf<BuySystem>(m.noMoreHearts);
        m.moneyPanel = m.buy ? m.buy->MoneyPanel.ref() : nullptr;
        m.money = w.findObjectOfType<MoneySystem>();
        return m;
    }

    // The shipped level's heart counter and its leave control.
    static Level findLevel(engine::World& w)
    {
        Level l;
        l.stats = w.findObjectOfType<StatsSystem>();
        l.noMoreHearts = l.stats ? l.stats->NoMoreHearts.ref() : nullptr;
        l.leave = w.findObjectOfType<HeartSystem>();
        return l;
    }

    void startInfinitePeriod(TimeSpan length)
    {
        store->setInt("InfinityHearts", 1);
        // The end of the period is stored in UTC, while the free-heart wait is stored in local
        // time. With the two-hour offset, a mix-up would turn a ten-minute period into one long
        // over or far too long.
        store->setText("HeartInfinityTimer", engine::toDateText(clock->utcNow() + length));
    }

    // Reads the stored count and not a component's copy, so it works in either scene and shows
    // what a restart would find.
    int hearts() const { return store->getInt("Hearts"); }
    // A store that has seen the first run, with this many hearts.
    void given(int count)
    {
        // Without this mark, opening a scene would count as the first run and fill the hearts up
        // to five, whatever was given.
        store->setInt("FirstTimeHeartsPlaying", 1);
        store->setInt("Hearts", count);
    }

    engine::CapturingLog log;
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    // Starts at 08:00 UTC, which is 10:00 on the local clock.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(
        *DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc));
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Menu menu;
    Level level;
};

TEST_F(HeartTest, FreshInstallStartsWithFiveHeartsInEitherScene)
{
    for (const char* scene : { "MainMenu", "MainGamePlay" }) {
        SCOPED_TRACE(scene);
        // An empty store is a fresh install; a new one for each scene keeps the hearts of the
        // first out of the second.
        store = std::make_shared<engine::KeyValueStore>();
        open(scene);
        EXPECT_EQ(hearts(), 5);
        EXPECT_EQ(store->getInt("FirstTimeHeartsPlaying"), 1);
        // Spending in between is kept: the second start reads the store instead of refilling.
        store->setInt("Hearts", 2);
        restart(scene);
        EXPECT_EQ(hearts(), 2);
    }
}

// ReplayInGame spends a heart and restarts only if one is left: 3 becomes 2 and the level reloads,
// 1 becomes 0 and the panel shows. Replay leaves 2 untouched and reloads, but turns 1 into 0 and
// shows the panel. minusHeart only spends, with neither panel nor reload. In an infinite period
// none of them touches the count.
TEST_F(HeartTest, SpendingPathsWithAndWithoutAnInfinitePeriod)
{
    enum class Path { MinusHeart, ReplayInGame, Replay };
    struct Case {
        const char* name;
        Path path;
        bool infinite;
        int stored;
        int expected;
        bool outOfHearts;
        bool restarted;
    };
    const Case cases[] = {
        { "minusHeart spends one", Path::MinusHeart, false, 3, 2, false, false },
        { "minusHeart at 0 stays 0", Path::MinusHeart, false, 0, 0, false, false },
        { "minusHeart in a period", Path::MinusHeart, true, 3, 3, false, false },
        { "ReplayInGame with 3", Path::ReplayInGame, false, 3, 2, false, true },
        { "ReplayInGame with 1", Path::ReplayInGame, false, 1, 0, true, false },
        { "ReplayInGame in a period", Path::ReplayInGame, true, 1, 1, false, true },
        { "Replay with 2 spends nothing", Path::Replay, false, 2, 2, false, true },
        { "Replay with 1 writes 0", Path::Replay, false, 1, 0, true, false },
        { "Replay in a period", Path::Replay, true, 0, 0, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<engine::KeyValueStore>();
        given(c.stored);
        if (c.infinite)
            startInfinitePeriod(TimeSpan::fromMinutes(10));
        open("MainGamePlay");
        // Opening the scene has already counted as a load, so a restart shows only as growth from
        // here.
        std::size_t loadsBefore = world->scenes().loadedCount();
        if (c.path == Path::MinusHeart) {
            // The component spends by itself once it is in the world, so the test creates it and
            // lets a frame run.
            world->build([&] { world->createObject("Spend").addComponent<minusHeart>(); });
            runner->step();
        } else if (c.path == Path::ReplayInGame) {
            level.stats->ReplayInGame();
        } else {
            level.stats->Replay();
        }
        // Read before the next step, because a restart replaces the scene and this panel with it.
        bool panelShown = level.noMoreHearts && level.noMoreHearts->activeSelf();
        runner->step();
        EXPECT_EQ(hearts(), c.expected);
        EXPECT_GE(hearts(), 0);
        EXPECT_EQ(panelShown, c.outOfHearts);
        EXPECT_EQ(world->scenes().loadedCount() > loadsBefore, c.restarted);
    }
}

TEST_F(HeartTest, InfinitePeriodGrantsAddUpAndRestartFromNowOnceOver)
{
    given(0);
    open();
    menu.hearts->GetInvisibleHeart(900);
    // A grant made during a period extends it: 900 + 300 = 1200 seconds, shown below as "20:00".
    menu.hearts->GetInvisibleHeart(300);
    EXPECT_NEAR(menu.timer->remainingSeconds, 1200, 0.01);
    EXPECT_EQ(store->getText("HeartInfinityTimer"), engine::toDateText(clock->utcNow().addSeconds(1200)));
    runner->stepSeconds(0.5);
    EXPECT_TRUE(menu.infinityHearts->activeSelf());
    EXPECT_FALSE(menu.notInfinityHearts->activeSelf());
    EXPECT_EQ(menu.periodText->text, "20:00");

    // The period runs out while the game is closed: the next start ends it, and a new grant counts from now.
    world->shutdown();
    // Five minutes more than the twenty granted, so the period is over before the next start.
    clock->advance(TimeSpan::fromMinutes(25));
    open();
    EXPECT_FALSE(store->hasKey("HeartInfinityTimer"));
    EXPECT_FALSE(menu.timer->eventActive);
    // Counts from now, not from the end that has passed; otherwise 300 seconds added to an end
    // five minutes ago would leave nothing.
    menu.hearts->GetInvisibleHeart(300);
    EXPECT_NEAR(menu.timer->remainingSeconds, 300, 0.01);

    // While it runs, play starts with no heart left; once over, it does not.
    menu.hearts->StartGame();
    runner->step();
    EXPECT_EQ(world->activeScene(), "LoadingScene");
}

TEST_F(HeartTest, PeriodEndsOnItsOwnWhileRunningAndShowsMinutesUnwrapped)
{
    EXPECT_EQ(HeartSystem::remainingText(75), "01:15");
    EXPECT_EQ(HeartSystem::remainingText(900), "15:00");
    // Minutes are not carried into hours: 3725 seconds are 62 minutes and 5 seconds.
    EXPECT_EQ(HeartSystem::remainingText(3725), "62:05");
    given(1);
    open();
    menu.hearts->GetInvisibleHeart(60);
    clock->advance(TimeSpan::fromSeconds(61));
    // Moving the clock runs no component; these frames let the timer see that its 60 seconds are
    // over.
    runner->stepSeconds(0.5);
    EXPECT_FALSE(store->hasKey("HeartInfinityTimer"));
    EXPECT_FALSE(menu.infinityHearts->activeSelf());
    EXPECT_TRUE(menu.notInfinityHearts->activeSelf());
}

TEST_F(HeartTest, OutOfHeartsStartsTheRefillWhichSurvivesARestart)
{
    given(0);
    open();
    // With no hearts and no period, trying to play shows the panel and starts the two-hour
    // countdown instead of a level.
    menu.hearts->StartGame();
    EXPECT_TRUE(menu.noMoreHearts->activeSelf());
    ASSERT_TRUE(store->hasKey("LastHeartTime"));
    EXPECT_EQ(store->getInt("EnabledFreeHeartsComing"), 1);
    // Packed local dates are negative texts.
    EXPECT_EQ(store->getText("LastHeartTime").front(), '-');

    // Of the 7200 seconds, 3477 pass here, leaving 3723, which is 1 hour, 2 minutes and 3 seconds.
    // The frames stepped next only refresh the text; this wait follows the clock.
    clock->advance(TimeSpan::fromSeconds(7200 - 3723));
    runner->stepSeconds(1.5);
    EXPECT_EQ(menu.refillText->text, "Get free 5 hearts in: 01:02:03");

    restart();
    // Together with the time before the restart this makes exactly two hours, so the refill counts
    // from the stored start and not from the new launch.
    clock->advance(TimeSpan::fromSeconds(3723));
    runner->stepSeconds(1.5);
    EXPECT_EQ(hearts(), 5);
    // The running component must agree with the store, or it would go on showing and spending the
    // old count.
    EXPECT_EQ(menu.hearts->Hearts, 5);
    EXPECT_TRUE(menu.getFreeHearts->activeSelf());
    EXPECT_FALSE(store->hasKey("LastHeartTime"));
    EXPECT_EQ(store->getInt("EnabledFreeHeartsComing"), 0);

    // Quitting after the refill must not bring the countdown back.
    world->shutdown();
    EXPECT_FALSE(store->hasKey("LastHeartTime"));
    open();
    // Long enough for several refreshes, any of which would bring the text back if a countdown
    // were still on.
    runner->stepSeconds(3);
    EXPECT_EQ(menu.refillText->text, "");
}

TEST_F(HeartTest, ACountOfFiveOrMoreWaitsAtHeartsArrived)
{
    // Six is above the refill's five, so the finished wait may neither add hearts nor cut the
    // count down.
    given(6);
    open();
    menu.manager->EnableThisFeature();
    clock->advance(TimeSpan::fromHours(3));
    runner->stepSeconds(2.5);
    EXPECT_EQ(menu.refillText->text, "Hearts arrived!");
    EXPECT_EQ(hearts(), 6);
    // Once the count drops below five, the wait that is already over pays out at the next refresh,
    // without another two hours.
    store->setInt("Hearts", 4);
    runner->stepSeconds(1.1);
    EXPECT_EQ(hearts(), 5);
    EXPECT_FALSE(store->hasKey("LastHeartTime"));
}

TEST_F(HeartTest, ClockMovedByADay)
{
    struct Case {
        const char* name;
        double shiftHours;
        bool refilled;
        const char* refillTextAfterOneTick;
        bool periodRunning;
    };
    // Forward: every wait is over. Back: the trusted clock stands still across the jump, so the refill still
    // waits its two hours and the infinite period keeps the time it had.
    const Case cases[] = {
        { "forward", 24, true, "", false },
        { "back", -24, false, "Get free 5 hearts in: 02:00:00", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<engine::KeyValueStore>();
        given(1);
        open();
        // Both waits start before the jump: two hours for the refill and, in the next line, 900
        // seconds for the infinite period.
        menu.manager->EnableThisFeature();
        menu.hearts->GetInvisibleHeart(900);
        world->shutdown();
        // The clock moves while the game is closed, so the next start has to cope with stored
        // times that lie a day behind or ahead.
        clock->advance(TimeSpan::fromHours(c.shiftHours));
        open();
        runner->stepSeconds(2.05);
        // The case starts with one heart, so a count of five can only come from the refill.
        EXPECT_EQ(hearts() == 5, c.refilled);
        EXPECT_EQ(menu.refillText->text, c.refillTextAfterOneTick);
        EXPECT_EQ(store->hasKey("HeartInfinityTimer"), c.periodRunning);
        EXPECT_GE(hearts(), 0);
        // The clock is shared by the cases, so it is put back for the next one to start at the
        // same moment.
        clock->set(*DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc));
    }
}

TEST_F(HeartTest, StoredTimesThatCannotBeReadAreReportedAndReplaced)
{
    struct Case {
        const char* key;
        const char* value;
        const char* warning;
    };
    const Case cases[] = {
        { "HeartInfinityTimer", "next tuesday",
            "HeartTimer: stored \"HeartInfinityTimer\" cannot be read: \"next tuesday\" is not date text (yyyy-MM-dd HH:mm:ss); "
            "the infinite-hearts period ends" },
        { "LastHeartTime", "12x", "HeartManager: stored \"LastHeartTime\" cannot be read: \"12x\" is not a packed date (a whole number)" },
        { "NextFreeHeartTime", "2026-13-45 99:99:99",
            "FreeHeartTimer: stored \"NextFreeHeartTime\" cannot be read: \"2026-13-45 99:99:99\" is not a date: month 13; the wait ends" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store = std::make_shared<engine::KeyValueStore>();
        log.clear();
        // Two hearts have to remain at the end: an unreadable time must neither refill nor spend.
        given(2);
        store->setText(c.key, c.value);
        // The flag claims a period is running, so the timer has to notice that no usable end time
        // backs it and stay inactive.
        store->setInt("InfinityHearts", 1);
        open();
        runner->stepSeconds(1);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        EXPECT_FALSE(menu.timer->eventActive);
        EXPECT_EQ(hearts(), 2);
    }
    // The unreadable countdown start was replaced by now: the refill comes two hours later.
    EXPECT_FALSE(store->hasKey("NextFreeHeartTime"));
    // After the loop, store and menu are still those of the last case, the free-heart wait, which
    // must now offer its button again.
    EXPECT_EQ(menu.freeText->text, "Press the button to get your free heart!");
    EXPECT_TRUE(menu.ifOff->activeSelf());
}

TEST_F(HeartTest, UnreadableCountdownStartRestartsTheTwoHours)
{
    given(2);
    store->setText("LastHeartTime", "garbage");
    // The flag says that a countdown is in progress, so the unreadable start is replaced by the
    // present time and the full two hours begin again.
    store->setInt("EnabledFreeHeartsComing", 1);
    open();
    runner->stepSeconds(1.5);
    EXPECT_EQ(menu.refillText->text, "Get free 5 hearts in: 02:00:00");
    clock->advance(TimeSpan::fromHours(2));
    runner->stepSeconds(1.1);
    EXPECT_EQ(hearts(), 5);
}

TEST_F(HeartTest, FreeHeartWaitCountsDownFiveHoursThenOffersTheControlAgain)
{
    given(3);
    open();
    // Long frames (under the engine's clamp of a third of a second) to walk five hours quickly.
    runner->setFrameDelta(0.25f);
    // One call does two things: it grants 900 seconds of infinite hearts and starts the five-hour
    // wait for the next free one.
    menu.hearts->GetFree15MinInvisivleHeart();
    EXPECT_NEAR(menu.timer->remainingSeconds, 900, 0.01);
    EXPECT_TRUE(menu.isOn->activeSelf());
    EXPECT_FALSE(menu.ifOff->activeSelf());
    EXPECT_EQ(menu.freeText->text, "05:00:00");
    // Stored on the local clock, two hours ahead of UTC here, unlike the end of the infinite
    // period.
    EXPECT_EQ(store->getText("NextFreeHeartTime"), engine::toDateText(clock->localNow().addHours(5)));
    // Four frames of a quarter second make one second, just enough to move the display from
    // 05:00:00 to 04:59:59.
    runner->step(4);
    EXPECT_EQ(menu.freeText->text, "04:59:59");
    // The test never moves the clock itself here; stepping 72,000 frames is what carries the wait
    // to its end.
    runner->stepSeconds(5 * 3600);
    EXPECT_EQ(menu.freeText->text, "You can get your free heart now!");
    EXPECT_FALSE(menu.isOn->activeSelf());
    EXPECT_TRUE(menu.ifOff->activeSelf());
    EXPECT_FALSE(store->hasKey("NextFreeHeartTime"));
}

TEST_F(HeartTest, FreeHeartWaitSetFurtherThanFiveHoursIsBroughtBack)
{
    given(3);
    // A wait of 29 hours is what a five-hour wait looks like after the clock has gone back a day.
    // It is cut to five hours from now, in the display and in the store.
    store->setText("NextFreeHeartTime", engine::toDateText(clock->localNow().addHours(29)));
    open();
    EXPECT_EQ(menu.freeText->text, "05:00:00");
    EXPECT_EQ(store->getText("NextFreeHeartTime"), engine::toDateText(clock->localNow().addHours(5)));
}

TEST_F(HeartTest, MenuHeartPurchases)
{
    given(0);
    open();
    // Enough for one heart with 10 left over, so the second purchase has to fail for lack of
    // money.
    menu.money->Money = content::kHeartCost + 10;
    menu.buy->BuyMoreHeart1InHeartPanel();
    EXPECT_FLOAT_EQ(menu.money->Money, 10);
    EXPECT_EQ(hearts(), 1);
    EXPECT_EQ(menu.hearts->Hearts, 1);
    menu.buy->BuyMoreHeart1InHeartPanel();
    // A purchase that cannot be paid for opens the money panel and changes neither money nor
    // hearts.
    EXPECT_TRUE(menu.moneyPanel->activeSelf());
    EXPECT_FLOAT_EQ(menu.money->Money, 10);
    EXPECT_EQ(hearts(), 1);
    // This path adds its heart although the balance was just too low to buy one.
    menu.buy->GetMoreHeart1InHeartPanel();
    EXPECT_EQ(hearts(), 2);
}

TEST_F(HeartTest, LeavingALevelAsksForConfirmationOutsideAPeriod)
{
    given(2);
    store->setInt("PlayingFirstTime", 1);
    store->setInt("MyLevel", 7);
    open("MainGamePlay");
    level.leave->SurenderObj();
    EXPECT_TRUE(level.leave->Surender->activeSelf());
    EXPECT_EQ(world->activeScene(), "MainGamePlay");
    // The period is written to the store while the level is already running, and the next call
    // obeys it, so the leave control looks the period up when it is used and not only at the
    // start.
    startInfinitePeriod(TimeSpan::fromMinutes(5));
    level.leave->SurenderObj();
    runner->step();
    EXPECT_EQ(world->activeScene(), "MainMenu");
    // Two loads: the level itself and the menu. The first request, which only asked for
    // confirmation, added none.
    EXPECT_EQ(world->scenes().loadedCount(), 2u);
    EXPECT_EQ(hearts(), 2);
}

}
