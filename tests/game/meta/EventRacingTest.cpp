// Racing event: the time bands, opponents placed once per band, the finish for each racer, the prize, the
// pause and the next, longer race, and a race or pause that ran on while the game was closed.
#include "MetaWorld.h"

#include "game/economy/MoneySystem.h"
#include "game/meta/EventRacing.h"
#include "game/meta/EventRacingSystem.h"
#include "game/meta/EventRacingWins.h"
#include "game/meta/UntilNextEventRacing.h"

#include "engine/DateText.h"

#include <gtest/gtest.h>

namespace {

using engine::TimeSpan;

// Refilled on each opening by the build callback. The tests go through the fixture's b after a
// restart, since the old references belong to the closed world.
struct Board {
    engine::Ref<EventRacing> race;
    engine::Ref<EventRacingSystem> board;
    engine::Ref<UntilNextEventRacing> pause;
    engine::Ref<EventRacingWins> wins;
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::GameObject> youWin, number2Win, number3Win, waiting, live, started;
    engine::Ref<engine::UiText> raceTime, pauseTime;
};

// Result panels start inactive, so an active one has been shown by the race logic.
engine::GameObject& hidden(engine::World& w, const char* name)
{
    auto& object = w.createObject(name);
    object.setActive(false);
    return object;
}

// The race clock, the board, the pause and the prize are four components on one object. The board
// refers to the race and to the pause, and the pause refers back to the race, which is how a
// finish leads to a pause and a pause to the next race.
Board buildBoard(engine::World& w)
{
    Board b;
    auto& money = w.createObject("MoneySystem").addComponent<MoneySystem>();
    money.Money = 0;
    b.money = money;
    auto& object = w.createObject("EventRacing");
    auto& race = object.addComponent<EventRacing>();
    auto& board = object.addComponent<EventRacingSystem>();
    auto& pause = object.addComponent<UntilNextEventRacing>();
    auto& wins = object.addComponent<EventRacingWins>();
    race.racePanel = hidden(w, "RacePanel");
    b.raceTime = race.timerText1 = w.createObject("RaceTime").addComponent<engine::UiText>();
    board.eventRacing = race;
    board.untilNextEventRacing = pause;
    pause.eventRacing = race;
    b.pauseTime = pause.timerText1 = w.createObject("PauseTime").addComponent<engine::UiText>();
    b.started = pause.EventRacingStarted = hidden(w, "EventRacingStarted");
    b.youWin = board.YouWIN = hidden(w, "YouWIN");
    b.number2Win = board.Number2Win = hidden(w, "Number2Win");
    b.number3Win = board.Number3Win = hidden(w, "Number3Win");
    board.TheWinnerIs = hidden(w, "TheWinnerIs");
    b.waiting = board.WaitingForEvent = hidden(w, "WaitingForEvent");
    b.live = board.EventIsLive = hidden(w, "EventIsLive");
    board.you = w.createObject("You").addComponent<engine::UiSlider>();
    board.Enemy1 = w.createObject("Enemy1").addComponent<engine::UiSlider>();
    board.Enemy2 = w.createObject("Enemy2").addComponent<engine::UiSlider>();
    wins.moneySystem = money;
    for (std::size_t i = 0; i < 3; ++i)
        wins.DisplayReward[i] = hidden(w, "DisplayReward");
    b.race = race;
    b.board = board;
    b.pause = pause;
    b.wins = wins;
    return b;
}

class EventRacingTest : public ::testing::Test {
protected:
    void open(int level)
    {
        meta.store->setInt("MyLevel", level);
        meta.open([this](engine::World& w) { b = buildBoard(w); });
    }
    // The menu's introduction of the first race, as the level gates do it at level 7.
    void introduce(int level)
    {
        open(level);
        meta.store->setInt("whenEventStarted", level);
        // The board is already open at this point, so the start level goes into its field as well
        // as into the store.
        b.board->whenEventStarted = level;
        b.race->startEvent = true;
        // Longer than one second, so the first tick of the race clock has run before a test looks
        // at it.
        meta.stepSeconds(1.2);
    }
    // Time passes while no world is open, then the player returns at the given level. The level is
    // stored before the opening, so the board judges the race by the new place.
    void comeBackAt(int level, TimeSpan later)
    {
        meta.close();
        meta.clock->advance(later);
        open(level);
        meta.stepSeconds(1.2);
    }
    // Goes through b each time, so it reads the race of the world that is open now.
    double remaining() const { return b.race->remainingSeconds; }

    MetaWorld meta;
    Board b;
};

// Bands count down with the time left: the highest at the start, 1 at the end and 0 once time is
// up or negative. Their upper edge belongs to them, so in race 0 the value 100 is still band 1 and
// 101 is band 2. More time than the race lasts gives -1, which for race 0 begins at 1201 and for
// race 2 at 3601.
TEST_F(EventRacingTest, TimeBandsGrowWithTheRace)
{
    struct Case {
        float remaining;
        int race;
        int band;
    };
    const Case cases[] = {
        { 0, 0, 0 }, { -5, 2, 0 }, { 90, 0, 1 }, { 100, 0, 1 }, { 101, 0, 2 }, { 1200, 0, 8 }, { 1201, 0, -1 },
        { 300, 2, 1 }, { 301, 2, 2 }, { 3600, 2, 8 }, { 3601, 2, -1 }, { 2550, 2, 5 }, { 2551, 2, 6 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventRacingSystem::GetCurrentRange(c.remaining, c.race), c.band) << c.remaining << " s left of race " << c.race;
}

TEST_F(EventRacingTest, FirstRaceLastsTwentyMinutesAndOpponentsJumpOncePerBand)
{
    introduce(7);
    EXPECT_NEAR(remaining(), 20 * 60, 0.5) << "the manual clock stands still";
    auto end = engine::parseDateText(meta.store->getText("EventEndTime"), engine::DateTimeKind::Utc);
    ASSERT_TRUE(end);
    // The end is stored as a moment in UTC and not as seconds left, which lets the race go on
    // while the game is closed.
    EXPECT_EQ(*end, meta.clock->utcNow().addMinutes(20));
    EXPECT_EQ(meta.store->getInt("EvenRacingFinished"), 0);
    EXPECT_TRUE(b.live->activeSelf());
    // With the full 20 minutes left the race is in band 8, where opponent 2 has one possible
    // place, a single level past the start.
    EXPECT_GE(b.board->Player2Place, 7 + 1);
    EXPECT_LE(b.board->Player2Place, 7 + 1);

    // Moves 1110 seconds on, which leaves 90 and puts the race in band 1. The bands between are
    // skipped, and one frame is enough to place both opponents for the new one.
    meta.clock->advance(TimeSpan::fromSeconds(20 * 60 - 90));
    meta.step();
    int second = b.board->Player2Place, third = b.board->Player3Place;
    EXPECT_GE(second, 7 + 10);
    EXPECT_LE(second, 7 + 12);
    EXPECT_GE(third, 7 + 12);
    EXPECT_LE(third, 7 + 14);
    // 60 seconds are left now, still band 1. Five frames must not draw new places, or the
    // opponents would keep jumping within a band.
    meta.clock->advance(TimeSpan::fromSeconds(30));
    meta.step(5);
    EXPECT_EQ(b.board->Player2Place, second) << "a later frame in the same band moved an opponent";
    EXPECT_EQ(b.board->Player3Place, third);
    // The finish lies 15 levels past the start: 7 + 15 = 22.
    EXPECT_EQ(b.board->you->maxValue, 22);
}

TEST_F(EventRacingTest, PlayerAtTheFinishWinsThePrizeThenThePauseThenALongerRace)
{
    introduce(7);
    // Level 22 is the finish, reached with 15 of the 20 minutes left, so the win comes from the
    // player's place and not from the clock.
    comeBackAt(22, TimeSpan::fromMinutes(5));
    EXPECT_TRUE(b.youWin->activeSelf());
    EXPECT_FALSE(b.number2Win->activeSelf());
    EXPECT_EQ(meta.store->getInt("EvenRacingFinished"), 1);
    EXPECT_EQ(meta.store->getInt("WhichRaceisNow"), 1);
    // The stored end is removed at the finish, so the next opening does not take up the finished
    // race again.
    EXPECT_FALSE(meta.store->hasKey("EventEndTime"));
    // The finish and the start of the pause fall in different frames, so the pause is looked for
    // after one more.
    meta.step();
    EXPECT_TRUE(meta.store->hasKey("TimeLeftUntilNewEvent"));
    EXPECT_TRUE(b.waiting->activeSelf());

    // The prize shown is the one of the race the menu opened on.
    b.wins->TakeIt();
    EXPECT_EQ(b.money->Money, 200);
    EXPECT_EQ(meta.store->getInt("PunchPowerCounts"), 1);
    EXPECT_EQ(meta.store->getInt("KeyCounts"), 1);

    // The pause lasts 1800 seconds and 1741 of them pass here, which leaves the 59 shown.
    meta.clock->advance(TimeSpan::fromSeconds(29 * 60 + 1));
    meta.step();
    EXPECT_EQ(b.pauseTime->text, "00:00:59");
    // Carries the clock one second past the end of the pause. The frames that follow let the tick
    // end it and start the next race.
    meta.clock->advance(TimeSpan::fromMinutes(1));
    meta.stepSeconds(1.3);
    EXPECT_TRUE(b.started->activeSelf());
    EXPECT_EQ(meta.store->getInt("EvenRacingFinished"), 0);
    EXPECT_EQ(meta.store->getInt("whenEventStarted"), 22);
    EXPECT_TRUE(b.race->eventActive);
    // The second race lasts 40 minutes where the first had 20.
    EXPECT_NEAR(remaining(), 40 * 60, 2);
    meta.step();
    EXPECT_FALSE(b.youWin->activeSelf() && meta.store->getInt("EvenRacingFinished") == 1)
        << "the last race's places decided the new one";
    // The slider starts at the new start level, so the track has moved on from 7 to 22 with the
    // race.
    EXPECT_EQ(b.board->you->minValue, 22);
}

TEST_F(EventRacingTest, ARaceWhoseClockRunsOutEndsOnceAndTheLastDrawMayFinishAnOpponent)
{
    introduce(7);
    // The clock lands exactly on the end, so no time is left and the places come from band 0.
    meta.clock->advance(TimeSpan::fromMinutes(20));
    meta.step(2);
    EXPECT_EQ(meta.store->getInt("WhichRaceisNow"), 1);
    EXPECT_GE(b.board->Player2Place, 7 + 13);
    EXPECT_LE(b.board->Player2Place, 7 + 16);
    EXPECT_GE(b.board->Player3Place, 7 + 12);
    EXPECT_LE(b.board->Player3Place, 7 + 15);
    // The places are drawn within a range that can reach the finish at 22, for example 7 + 16 = 23
    // for opponent 2. Whether an opponent finished therefore has to be read from the draw and
    // cannot be a fixed value.
    bool finished = b.board->Player2Place >= 22 || b.board->Player3Place >= 22;
    EXPECT_EQ(meta.store->getInt("EvenRacingFinished"), finished ? 1 : 0);
    // A minute later the player is at 8, far from the finish. The race was counted when its clock
    // ran out, so looking at the places again must leave the counter at 1.
    comeBackAt(8, TimeSpan::fromMinutes(1));
    EXPECT_EQ(meta.store->getInt("WhichRaceisNow"), 1) << "a finish seen after the clock ended the race counted it again";
}

TEST_F(EventRacingTest, ARaceAndAPauseRunOnWhileTheGameIsClosed)
{
    introduce(7);
    comeBackAt(9, TimeSpan::fromMinutes(5));
    EXPECT_TRUE(b.race->eventActive);
    // Five of the 20 minutes went by with the game closed, and they are taken off like any others.
    EXPECT_NEAR(remaining(), 15 * 60, 0.5);
    EXPECT_EQ(b.board->Player1Place, 9);

    meta.store->setInt("MyLevel", 22);
    comeBackAt(22, TimeSpan::fromMinutes(1));
    ASSERT_EQ(meta.store->getInt("EvenRacingFinished"), 1);
    // Gives the pause the frame it needs to start and be stored before the game closes again.
    meta.step();
    // An hour is longer than the 30-minute pause, so the pause ends on this opening. The new start
    // level is 23, where the player is now, and not 22, where the last race ended.
    comeBackAt(23, TimeSpan::fromHours(1));
    EXPECT_FALSE(meta.store->hasKey("TimeLeftUntilNewEvent"));
    EXPECT_EQ(meta.store->getInt("whenEventStarted"), 23);
    EXPECT_EQ(meta.store->getInt("EvenRacingFinished"), 0);
    EXPECT_TRUE(b.race->eventActive) << "the next race starts from the level the player is at";
}

TEST_F(EventRacingTest, PrizesByRace)
{
    struct Case {
        int race;
        float coins;
        int punch, key, timer;
    };
    // Races from the third on share one prize: race 5 pays the same 1000 coins as race 2.
    const Case cases[] = { { 0, 200, 1, 1, 0 }, { 1, 500, 2, 0, 2 }, { 2, 1000, 2, 0, 2 }, { 5, 1000, 2, 0, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        meta.close();
        meta.store = std::make_shared<engine::KeyValueStore>();
        // Has to be in the store before the opening, because the prize follows the race the menu
        // opened on.
        meta.store->setInt("WhichRaceisNow", c.race);
        open(10);
        b.wins->TakeIt();
        EXPECT_EQ(b.money->Money, c.coins);
        EXPECT_EQ(meta.store->getInt("PunchPowerCounts"), c.punch);
        EXPECT_EQ(meta.store->getInt("KeyCounts"), c.key);
        EXPECT_EQ(meta.store->getInt("WatchCounts"), c.timer);
    }
}

TEST_F(EventRacingTest, InfoPanelsCloseAfterThreeSecondsOrAPress)
{
    open(10);
    auto& info = meta.world->createObject("InfoPanel");
    info.setActive(false);
    // Attached after the opening, so this panel exists just for this test.
    b.wins->InfoPanel = info;
    b.wins->EnableInfo();
    // 2.8 seconds is short of the three, and the further 0.4 makes 3.2, so the two checks enclose
    // the moment of closing.
    meta.stepSeconds(2.8);
    EXPECT_TRUE(info.activeSelf());
    meta.stepSeconds(0.4);
    EXPECT_FALSE(info.activeSelf());
    // Shown a second time, which also proves that the first closing left nothing behind that stops
    // it.
    b.wins->EnableInfo();
    meta.runner->pressAt({ 10, 10 });
    // A single frame is far less than three seconds, so it is the press that closes the panel
    // here.
    meta.step();
    EXPECT_FALSE(info.activeSelf());
}

}
