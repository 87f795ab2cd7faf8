// The race of the shipped menu as a player meets it: the first race at level 7, its time bands and the
// opponents placed once per band on the board, the finish for each racer, the prize, the pause and the next,
// longer race, and a race or pause that ran on while the game was closed.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/meta/EventRacingSystem.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using engine::TimeSpan;

TEST(RaceBands, TimeBandsGrowWithTheRace)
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

// What a tap on "TakePrize" paid: coins (on the counter), boosters (in the store).
struct Paid {
    int coins, punch, key, timer;
    bool operator==(const Paid&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Paid& p)
{
    return out << p.coins << " coins, punch " << p.punch << ", key " << p.key << ", timer " << p.timer;
}

Paid takePrize(testsupport::ShippedGame& game)
{
    auto coins = [&] { return std::stoi(game.placed<engine::UiText>("Coins")->text); };
    engine::KeyValueStore& store = game.store();
    const Paid before { coins(), store.getInt("PunchPowerCounts"), store.getInt("KeyCounts"), store.getInt("WatchCounts") };
    game.tap("TakePrize");
    return { coins() - before.coins, store.getInt("PunchPowerCounts") - before.punch, store.getInt("KeyCounts") - before.key,
        store.getInt("WatchCounts") - before.timer };
}

// The menu in 0.1 s frames; the board counts from a second after the menu opens.
class Race : public ::testing::Test {
protected:
    Race()
        : game(0.1f)
    {
    }

    // The first menu at level 7 introduces the first race; the player reads the news and opens the board.
    void introduce()
    {
        game.prepareAtLevel(7);
        game.open(content::kMainMenuScene);
        game.closeMenuPopUps();
        openBoard();
    }
    // The player quits, comes back `later` at `level` (levels played in between) and opens the board, or
    // stays in the menu as long without looking at it.
    void comeBackAt(int level, TimeSpan later, bool looksAtTheBoard = true)
    {
        game.close();
        game.clock().advance(later);
        game.prepare([level](engine::KeyValueStore& store) { store.setInt("MyLevel", level); });
        game.open(content::kMainMenuScene);
        game.closeMenuPopUps();
        if (looksAtTheBoard)
            openBoard();
        else
            game.stepSeconds(1.2);
    }
    void restartAndOpenBoard()
    {
        game.restart();
        game.closeMenuPopUps();
        openBoard();
    }
    void openBoard()
    {
        game.tap("RaceButton");
        game.stepSeconds(1.2);
        ASSERT_TRUE(game.shown("RaceBoard"));
    }
    // A racer's bar on the board.
    const engine::UiSlider* bar(const char* racer)
    {
        engine::GameObject* object = game.find(racer);
        EXPECT_NE(object, nullptr) << "no bar of " << racer << " on view";
        return object ? object->getComponent<engine::UiSlider>() : nullptr;
    }
    float place(const char* racer)
    {
        const engine::UiSlider* slider = bar(racer);
        return slider ? slider->value() : -1;
    }
    std::string text(const char* name)
    {
        engine::GameObject* object = game.find(name);
        EXPECT_NE(object, nullptr) << "no " << name << " on view";
        return object ? object->getComponent<engine::UiText>()->text : std::string();
    }
    // The seconds of an "hh:mm:ss" timer text.
    int timerSeconds(const char* name)
    {
        const std::string shown = text(name);
        EXPECT_EQ(shown.size(), 8u) << name << " shows \"" << shown << "\"";
        if (shown.size() != 8)
            return -1;
        return std::stoi(shown.substr(0, 2)) * 3600 + std::stoi(shown.substr(3, 2)) * 60 + std::stoi(shown.substr(6, 2));
    }
    int stored(const char* key) { return game.store().getInt(key); }

    testsupport::ShippedGame game;
};

TEST_F(Race, TheFirstRaceLastsTwentyMinutesAndOpponentsJumpOncePerBand)
{
    introduce();
    auto end = engine::parseDateText(game.store().getText("EventEndTime"), engine::DateTimeKind::Utc);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, game.clock().utcNow().addMinutes(20));
    EXPECT_EQ(stored("EvenRacingFinished"), 0);
    EXPECT_TRUE(game.log.contains("EventRacing: race 0 started, 20 minutes"));
    EXPECT_TRUE(game.shown("EventIsLive"));
    EXPECT_EQ(timerSeconds("RaceTime"), 20 * 60) << "the manual clock stands still";
    EXPECT_EQ(place("You"), 7);
    EXPECT_EQ(place("Enemy1"), 7 + 1);
    EXPECT_GE(place("Enemy2"), 7 + 1);
    EXPECT_LE(place("Enemy2"), 7 + 2);

    game.jump(TimeSpan::fromSeconds(20 * 60 - 90));
    const float second = place("Enemy1");
    const float third = place("Enemy2");
    EXPECT_GE(second, 7 + 10);
    EXPECT_LE(second, 7 + 12);
    EXPECT_GE(third, 7 + 12);
    EXPECT_LE(third, 7 + 14);
    game.jump(TimeSpan::fromSeconds(30));
    game.step(5);
    EXPECT_EQ(place("Enemy1"), second) << "a later frame in the same band moved an opponent";
    EXPECT_EQ(place("Enemy2"), third);
    EXPECT_EQ(bar("You")->maxValue, 22);
    // The place reads as progress in the race (levels won since it began), not as the level number.
    EXPECT_EQ(text("Place"), "0/15") << "the player's progress";
}

TEST_F(Race, APlayerAtTheFinishWinsThePrizeThenThePauseRunsThenALongerRaceOpens)
{
    introduce();
    comeBackAt(22, TimeSpan::fromMinutes(5));
    EXPECT_TRUE(game.shown("YouWIN"));
    EXPECT_FALSE(game.shown("Number2Win"));
    EXPECT_FALSE(game.shown("Number3Win"));
    EXPECT_EQ(stored("EvenRacingFinished"), 1);
    EXPECT_EQ(stored("WhichRaceisNow"), 1);
    EXPECT_FALSE(game.store().hasKey("EventEndTime"));
    EXPECT_TRUE(game.store().hasKey("TimeLeftUntilNewEvent"));
    EXPECT_TRUE(game.shown("WaitingForEvent"));

    // The prize shown is the one of the race the menu opened on.
    EXPECT_TRUE(game.shown("RacePrise1"));
    EXPECT_EQ(takePrize(game), (Paid { 200, 1, 1, 0 }));

    game.jump(TimeSpan::fromSeconds(29 * 60 + 1));
    EXPECT_EQ(text("PauseTime"), "00:00:59");
    game.jump(TimeSpan::fromMinutes(1));
    game.stepSeconds(1.3);
    EXPECT_TRUE(game.shown("EventRacingStarted"));
    EXPECT_EQ(stored("EvenRacingFinished"), 0);
    EXPECT_EQ(stored("whenEventStarted"), 22);
    EXPECT_TRUE(game.shown("EventIsLive"));
    EXPECT_NEAR(timerSeconds("RaceTime"), 40 * 60, 2);
    game.step();
    EXPECT_FALSE(game.shown("YouWIN")) << "the last race's places decided the new one";
    EXPECT_EQ(stored("EvenRacingFinished"), 0);
    EXPECT_EQ(bar("You")->minValue, 22);
}

// The board decides a race with its panel closed; the win, and its prize, wait for the player until the next
// race opens.
TEST_F(Race, AWinDecidedWhileTheBoardWasClosedWaitsForThePlayerInALaterMenu)
{
    introduce();
    comeBackAt(22, TimeSpan::fromMinutes(5), false);
    ASSERT_EQ(stored("EvenRacingFinished"), 1);
    EXPECT_TRUE(game.log.contains("EventRacing: race 0 ended"));

    restartAndOpenBoard();
    EXPECT_TRUE(game.shown("YouWIN"));
    EXPECT_TRUE(game.shown("RacePrise1")) << "the prize of the race won, not of the next one";
    EXPECT_FALSE(game.shown("RacePrise2"));
    EXPECT_EQ(takePrize(game), (Paid { 200, 1, 1, 0 }));

    restartAndOpenBoard();
    EXPECT_TRUE(game.shown("YouWIN"));
    EXPECT_FALSE(game.shown("TakePrize")) << "the prize is paid once";

    game.jump(TimeSpan::fromMinutes(31));
    game.stepSeconds(1.3);
    EXPECT_TRUE(game.shown("EventIsLive"));
    EXPECT_FALSE(game.shown("YouWIN")) << "the next race opened under the last one's win";
    EXPECT_TRUE(game.shown("LivePrize2")) << "the prize of the race now running";
    EXPECT_FALSE(game.shown("RacePrise1"));
    restartAndOpenBoard();
    EXPECT_FALSE(game.shown("YouWIN"));
    EXPECT_TRUE(game.shown("LivePrize2")) << "the prize of the race now running";
}

// When the clock runs out the last draw may bring an opponent to the finish (lost) or nobody (time up): either
// way the race is decided, its end shown with no prize, and the pause begins, as after a race someone won.
TEST(RaceEnd, ARaceWhoseClockRunsOutEndsOnceWonByAnOpponentOrWithTimeUp)
{
    bool sawLoss = false;
    bool sawTimeUp = false;
    for (std::uint64_t seed = 1; seed <= 12 && !(sawLoss && sawTimeUp); ++seed) {
        SCOPED_TRACE(seed);
        testsupport::ShippedGame game(0.1f);
        game.setSeed(seed);
        game.prepareAtLevel(7);
        game.open(content::kMainMenuScene);
        game.closeMenuPopUps();
        game.tap("RaceButton");
        game.stepSeconds(1.2);
        game.jump(TimeSpan::fromMinutes(20));
        game.step();
        EXPECT_EQ(game.store().getInt("WhichRaceisNow"), 1);
        EXPECT_TRUE(game.log.contains("EventRacing: race 0 ended"));
        // A finished opponent takes the bars off the board, so the places are read from the board itself.
        const auto& board = *game.placed<EventRacingSystem>("EventRacing");
        EXPECT_GE(board.Player2Place, 7 + 13);
        EXPECT_LE(board.Player2Place, 7 + 16);
        EXPECT_GE(board.Player3Place, 7 + 12);
        EXPECT_LE(board.Player3Place, 7 + 15);
        const bool second = board.Player2Place >= 22;
        const bool third = board.Player3Place >= 22;
        sawLoss = sawLoss || second || third;
        sawTimeUp = sawTimeUp || !(second || third);
        EXPECT_EQ(game.store().getInt("EvenRacingFinished"), 1) << "decided either way";
        EXPECT_TRUE(game.shown("TheWinnerIs"));
        EXPECT_EQ(game.shown("Number3Win"), third) << "the last check decides what is shown";
        EXPECT_EQ(game.shown("Number2Win"), second && !third);
        EXPECT_EQ(game.shown("TimeIsUp"), !second && !third);
        EXPECT_FALSE(game.shown("YouWIN")) << "no prize for a race the player did not win";
        EXPECT_TRUE(game.shown("WaitingForEvent")) << "the pause counts down to the next race";
        EXPECT_TRUE(game.store().hasKey("TimeLeftUntilNewEvent"));
        game.log.clear();
        game.close();
        game.clock().advance(TimeSpan::fromMinutes(1));
        game.open(content::kMainMenuScene);
        game.closeMenuPopUps();
        game.stepSeconds(1.2);
        EXPECT_EQ(game.store().getInt("WhichRaceisNow"), 1) << "the end was counted again at the next start";
        EXPECT_EQ(game.log.count("EventRacing: race 0 ended"), 0u);
    }
    EXPECT_TRUE(sawLoss) << "no seed brought an opponent to the finish";
    EXPECT_TRUE(sawTimeUp) << "no seed left the finish empty";
}

TEST_F(Race, ARaceAndAPauseRunOnWhileTheGameIsClosed)
{
    introduce();
    comeBackAt(9, TimeSpan::fromMinutes(5));
    EXPECT_TRUE(game.shown("EventIsLive"));
    EXPECT_EQ(timerSeconds("RaceTime"), 15 * 60);
    EXPECT_EQ(place("You"), 9);

    comeBackAt(22, TimeSpan::fromMinutes(1));
    ASSERT_EQ(stored("EvenRacingFinished"), 1);
    comeBackAt(23, TimeSpan::fromHours(1));
    EXPECT_FALSE(game.store().hasKey("TimeLeftUntilNewEvent"));
    EXPECT_EQ(stored("whenEventStarted"), 23) << "the next race starts from the level the player is at";
    EXPECT_EQ(stored("EvenRacingFinished"), 0);
    EXPECT_TRUE(game.shown("EventIsLive"));
    EXPECT_EQ(timerSeconds("RaceTime"), 40 * 60);
}

TEST_F(Race, PrizesByRace)
{
    struct Case {
        int race;
        const char* shown;
        Paid paid;
    };
    const Case cases[] = {
        { 0, "RacePrise1", { 200, 1, 1, 0 } },
        { 1, "RacePrise2", { 500, 2, 0, 2 } },
        { 2, "RacePrise3", { 1000, 2, 0, 2 } },
        { 5, "RacePrise3", { 1000, 2, 0, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        testsupport::ShippedGame run(0.1f);
        // A race of the player's that started at level 7 and runs for ten more minutes; the player is at the
        // finish.
        run.prepareAtLevel(22);
        run.prepare([&](engine::KeyValueStore& store) {
            store.setInt("WhichRaceisNow", c.race);
            store.setInt("EventPopUpShowed", 1);
            store.setInt("whenEventStarted", 7);
            store.setText("EventEndTime", engine::toDateText(run.clock().utcNow().addMinutes(10)));
            store.setInt("EvenRacingFinished", 0);
        });
        run.open(content::kMainMenuScene);
        run.closeMenuPopUps();
        run.tap("RaceButton");
        run.stepSeconds(1.2);
        ASSERT_TRUE(run.shown("YouWIN"));
        EXPECT_TRUE(run.shown(c.shown));
        EXPECT_EQ(takePrize(run), c.paid);
        EXPECT_FALSE(run.shown("TakePrize")) << "a prize is taken once";
        run.restart();
        run.closeMenuPopUps();
        run.tap("RaceButton");
        run.stepSeconds(1.2);
        EXPECT_FALSE(run.shown("TakePrize")) << "offered again in a later menu";
    }
}

TEST_F(Race, TheInfoPanelClosesAfterThreeSecondsOrAPress)
{
    game.prepareAtLevel(10);
    game.prepare([](engine::KeyValueStore& store) { store.setInt("EventPopUpShowed", 1); });
    game.open(content::kMainMenuScene);
    game.closeMenuPopUps();
    openBoard();
    game.tap("RaceInfo");
    ASSERT_TRUE(game.shown("RaceInfoPanel"));
    game.stepSeconds(2.6);
    EXPECT_TRUE(game.shown("RaceInfoPanel"));
    game.stepSeconds(0.4);
    EXPECT_FALSE(game.shown("RaceInfoPanel"));
    game.tap("RaceInfo");
    ASSERT_TRUE(game.shown("RaceInfoPanel"));
    game.runner().pressAt({ 10, 10 });
    game.step();
    EXPECT_FALSE(game.shown("RaceInfoPanel"));
}

}
