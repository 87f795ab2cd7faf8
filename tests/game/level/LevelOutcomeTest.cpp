// The level arbiter on the real board: a full row lost after the latch and the delay, a merge that starts in
// time preventing it, the win, the second loss, and the countdown per level and mode.
#include "support/GameFixture.h"

#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/level/TimerSystem.h"

#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <cmath>
#include <string>

namespace {

// Each test starts on a built board with the checks running and more springs to merge than the row
// holds, so a full row can end only in a loss unless the test changes the counts.
class LevelOutcome : public GameFixture {
protected:
    void SetUp() override
    {
        buildBoard();
        // Past the first second, when the checks begin.
        stepSeconds(1.1);
        ASSERT_TRUE(manager().startChecking);
        // One spring of another colour in play keeps the level from being won while the row is played with.
        manager().HowMuchToMerge = 7;
    }
    // Fills all six slots, three of each colour, without marking a merge as started. A test that
    // wants one sets merginNow itself.
    void fillRow()
    {
        for (int n = 1; n <= 6; ++n)
            occupy(n, n <= 3 ? "Red" : "Blue");
    }
    // Reads a flag that stays set after a loss until getBack clears it.
    bool lost() const { return manager().failedOnce; }
    // A panel that was never set counts as not shown, so a null reference isn't followed.
    bool panelShown(const engine::Ref<engine::GameObject>& panel) const { return panel && panel->activeSelf(); }
    // Measures in world time, one frame per step, so the speed of the machine doesn't matter. It
    // also returns when the limit runs out, so callers must check lost() before they trust the
    // figure.
    double secondsUntilLost(double limit)
    {
        const double start = world->time().time();
        while (!lost() && world->time().time() - start < limit)
            step();
        return world->time().time() - start;
    }
};

TEST_F(LevelOutcome, FullRowIsLostAfterLatchAndDelay)
{
    fillRow();
    const double waited = secondsUntilLost(2.0);
    ASSERT_TRUE(lost());
    // Recount (<= 0.05 s) + latch 0.1 s + 0.5 s delay, to within a frame or two.
    EXPECT_GT(waited, 0.58);
    // At the latest 0.05 + 0.1 + 0.5 = 0.65 s, which leaves about four frames at 60 Hz. The lower
    // bound is roughly one frame under 0.6 s.
    EXPECT_LT(waited, 0.72);
    EXPECT_TRUE(panelShown(manager().Failed));
    EXPECT_TRUE(panelShown(manager().MainFailPanel));
    EXPECT_TRUE(panelShown(manager().FailedFirstTime));
    EXPECT_FALSE(panelShown(manager().FailedSecondTime));
    EXPECT_TRUE(timer().stoptimer);
    EXPECT_EQ(manager().failedTimes, 1);
}

TEST_F(LevelOutcome, MergeStartingWithin300msPreventsTheLoss)
{
    fillRow();
    stepSeconds(0.3);
    // At 0.3 s the latch has already been set but the 0.5 s delay is still running, so the merge
    // must call off a loss that is under way.
    for (int n = 1; n <= 3; ++n)
        slot(n).merginNow = true;
    stepSeconds(2.0);
    EXPECT_FALSE(lost());
    EXPECT_FALSE(panelShown(manager().Failed));
}

TEST_F(LevelOutcome, SecondLossOfALevelShowsTheSecondPanelAndWaitsOnlyTheDelay)
{
    fillRow();
    secondsUntilLost(2.0);
    ASSERT_TRUE(lost());
    // A continue: the row is freed, the arbiter listens again.
    for (int n = 1; n <= 6; ++n)
        slot(n).ResetSlot();
    // Must clear the loss flag, otherwise the second wait below would return at once with 0.
    manager().getBack(0);
    stepSeconds(0.5);
    fillRow();
    // Without the 0.1 s latch the wait is the 0.5 s delay plus at most 0.05 s for the recount.
    const double waited = secondsUntilLost(2.0);
    ASSERT_TRUE(lost());
    EXPECT_GT(waited, 0.48);
    EXPECT_LT(waited, 0.62) << "the latch was set by the first loss";
    EXPECT_FALSE(panelShown(manager().FailedFirstTime));
    EXPECT_TRUE(panelShown(manager().FailedSecondTime));
    EXPECT_EQ(manager().failedTimes, 2);
}

TEST_F(LevelOutcome, ClearingEverySpringWinsInTheNextFrameAndCannotBeLostAfter)
{
    // Lowered from 7 to match the six merged below. The row is full at the same time, so the win
    // and the loss compete.
    manager().HowMuchToMerge = 6;
    fillRow();
    manager().Merged = 6;
    // The first physics step schedules the win for the frame after it (a 60 Hz frame may hold no step).
    const auto steps = world->fixedStepCount();
    // Steps until a frame has really held a physics step. The win must not show in that frame,
    // only after the next one.
    while (world->fixedStepCount() == steps)
        step();
    EXPECT_FALSE(manager().won());
    step();
    EXPECT_TRUE(manager().won());
    EXPECT_TRUE(panelShown(manager().Win));
    EXPECT_TRUE(panelShown(manager().Money));
    stepSeconds(2.0);
    EXPECT_FALSE(lost()) << "the full row after the win is no loss";
    // Time running out later cannot turn the win into a loss either.
    manager().CallLoose();
    EXPECT_FALSE(lost());
}

// Zero springs to merge must not be taken for all springs merged.
TEST_F(LevelOutcome, NoSpringsInPlayIsNoWin)
{
    manager().HowMuchToMerge = 0;
    stepSeconds(1.0);
    EXPECT_FALSE(manager().won());
}

struct TimerCase {
    int level;
    const char* mode;
    // The time stored in the table for this level, before the mode changes it.
    float table;
    float expected; // < 0: the scene value stays
};

// Up to level 5 the table is ignored. From 6 to 100, pro gets 0.8 of the time and expert two
// thirds: 45 gives 36 and 30. For the rounding rows, 46.875 * 0.8 = 37.5 becomes 38 and 54.75 /
// 1.5 = 36.5 becomes 36. Above 100 the times are fixed per mode, and 999 would show up if the
// table were still read.
const TimerCase kTimerCases[] = {
    { 5, "normal", 80, -1 },
    { 5, "expert", 80, -1 },
    { 6, "normal", 45, 45 },
    { 6, "pro", 45, 36 },
    { 6, "expert", 45, 30 },
    // 37.5 and 36.5 round to the even neighbour.
    { 7, "pro", 46.875f, 38 },
    { 8, "expert", 54.75f, 36 },
    { 100, "normal", 120, 120 },
    { 101, "normal", 999, 75 },
    { 101, "pro", 999, 50 },
    { 101, "expert", 999, 38 },
    { 250, "", 999, 75 },
};

// GameFixture is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TimerLength : public GameFixture, public ::testing::WithParamInterface<TimerCase> { };

TEST_P(TimerLength, FollowsLevelAndMode)
{
    const TimerCase& c = GetParam();
    world->store().setInt("MyLevel", c.level);
    world->store().setText("Mode", c.mode);
    buildBoard([&] {
        // 12 is not among the expected table results, so it can only mean that the scene value was
        // kept.
        engine::set(*board.timer, &TimerSystem::timer, 12);
        // The table is indexed by level number, so level 6 needs 7 entries. Levels above 100 get
        // 101 entries with the 999 in the last one.
        std::vector<float> times(static_cast<std::size_t>(std::min(c.level, 100)) + 1, 0.0f);
        times.back() = c.table;
        engine::set(*board.timer, &TimerSystem::times, std::move(times));
    });
    step();
    EXPECT_FLOAT_EQ(timer().timer, c.expected < 0 ? 12.0f : c.expected);
    // An empty mode must also be stored as "normal", not just treated that way.
    EXPECT_EQ(world->store().getText("Mode"), std::string(c.mode).empty() ? "normal" : c.mode);
}

// Gives names such as Level6_pro. An empty mode becomes "unset", so the name doesn't end in a bare
// underscore.
INSTANTIATE_TEST_SUITE_P(LevelOutcome, TimerLength, ::testing::ValuesIn(kTimerCases),
    [](const auto& param) { return "Level" + std::to_string(param.param.level) + "_" + (*param.param.mode ? param.param.mode : "unset"); });

// The shipped levels all have a time of their own; only the repeats above them run on the fixed times.
TEST(TimerLengthTable, CoversEveryLevelWithALayoutOfItsOwn)
{
    // 301 entries make 300 the last valid index. The final argument of levelTime moves the border
    // of the fixed times: with 300, level 250 reads its 200 and pro turns 210 into 168. Without
    // it, level 250 falls back to 75 although the table has an entry.
    std::vector<float> table(301, 0.0f);
    table[250] = 200;
    table[300] = 210;
    EXPECT_EQ(TimerSystem::levelTime(250, "normal", table, 300), 200.0f);
    EXPECT_EQ(TimerSystem::levelTime(300, "pro", table, 300), 168.0f);
    EXPECT_EQ(TimerSystem::levelTime(301, "normal", table, 300), 75.0f);
    EXPECT_EQ(TimerSystem::levelTime(250, "normal", table), 75.0f);
}

// Seconds are cut off, not rounded: 9.5 shows as 00:09.
TEST(TimerText, ShowsMinutesAndSecondsWithTwoDigits)
{
    EXPECT_EQ(TimerSystem::formatTime(75), "01:15");
    EXPECT_EQ(TimerSystem::formatTime(9.5f), "00:09");
    EXPECT_EQ(TimerSystem::formatTime(0), "00:00");
    EXPECT_EQ(TimerSystem::formatTime(600), "10:00");
}

// Level 40 should read the table, but no times are given. The scene's 12 seconds stay, and the gap
// is logged exactly once.
TEST_F(GameFixture, MissingTableEntryKeepsSceneTimeAndSaysSo)
{
    world->store().setInt("MyLevel", 40);
    buildBoard([&] { engine::set(*board.timer, &TimerSystem::timer, 12); });
    step();
    EXPECT_FLOAT_EQ(timer().timer, 12.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
}

// Level 6 is the first to use the table, and its seven entries put 12 at index 6. Starting just
// above ten seconds keeps the wait for the warning short. Three springs left to merge keep the
// level from being won meanwhile.
class Countdown : public GameFixture {
protected:
    void SetUp() override
    {
        world->store().setInt("MyLevel", 6);
        buildBoard([&] { engine::set(*board.timer, &TimerSystem::times, std::vector<float>(7, 12.0f)); });
        stepSeconds(1.1);
        manager().HowMuchToMerge = 3;
    }
    engine::AudioSource& warningSound() const { return *timer().timesound; }
};

// The first second passes without a press and must cost nothing. After the tap, one second is
// taken off, to within about three frames.
TEST_F(Countdown, StartsWithTheFirstPress)
{
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(timer().timer, 12.0f);
    EXPECT_EQ(timer().timerText->text, "00:12");
    runner->tapAt({ 540, 900 });
    stepSeconds(1.0);
    EXPECT_NEAR(timer().timer, 11.0f, 0.05f);
}

TEST_F(Countdown, WarnsBelowTenSecondsOnceAndStopsWhenTimeIsAdded)
{
    runner->tapAt({ 540, 900 });
    while (timer().timer >= 9.9f)
        step();
    step();
    EXPECT_EQ(timer().ButtonImage->color, *timer().color);
    EXPECT_TRUE(warningSound().isPlaying());
    // The number of starts is compared because a sound restarted in every frame would also report
    // that it is playing.
    const auto plays = warningSound().playCount();
    stepSeconds(1.0);
    EXPECT_EQ(warningSound().playCount(), plays) << "the warning starts once";

    // About 8.9 seconds are left here, so ten more lift the timer well above the warning mark.
    // Colour, sound and the once flag must all go back.
    timer().addTime(10); // a booster
    step();
    EXPECT_EQ(timer().ButtonImage->color, glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(warningSound().isPlaying());
    EXPECT_FALSE(timer().oncetime);
}

TEST_F(Countdown, RunningOutBlocksTapsAtOnceAndLosesOneSecondLater)
{
    runner->tapAt({ 540, 900 });
    while (!timer().TimesOver)
        step();
    EXPECT_EQ(timer().timerText->text, "00:00");
    EXPECT_FALSE(timer().clicked);
    EXPECT_FALSE(manager().failedOnce);
    // The two checks, at about 0.9 and 1.1 seconds after time ran out, close in on the one second
    // delay.
    stepSeconds(0.9);
    EXPECT_FALSE(manager().failedOnce);
    stepSeconds(0.2);
    EXPECT_TRUE(manager().failedOnce);
    EXPECT_TRUE(manager().Failed->activeSelf());
}

TEST_F(Countdown, PausedTimerDoesNotCount)
{
    runner->tapAt({ 540, 900 });
    step();
    timer().StopTimer(true);
    const float before = timer().timer;
    stepSeconds(2.0);
    EXPECT_FLOAT_EQ(timer().timer, before);
    // Counting resumes without another tap, so a pause must not undo the first press.
    timer().StopTimer(false);
    stepSeconds(1.0);
    EXPECT_LT(timer().timer, before - 0.9f);
}

}
