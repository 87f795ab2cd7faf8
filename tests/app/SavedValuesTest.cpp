// Stored values as they enter the game: out-of-range numbers are mended with a warning naming the key and the
// value, the first-run set-up reaches the file at once, and a far-off infinite-hearts end is pulled in.
#include "app/Game.h"
#include "app/PlayerStore.h"

#include "support/ScratchDirectory.h"

#include "content/GameScenes.h"
#include "game/level/GamePlayLevels.h"
#include "game/lives/HeartTimer.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"
#include "game/state/FirstRunValues.h"

#include "engine/DateText.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class SavedValues : public ::testing::Test {
protected:
    testsupport::ScratchDirectory saves;
    engine::CapturingLog log;

    std::filesystem::path file() const { return saves / "prefs.sqlite"; }

    app::GameSetup setup()
    {
        auto opened = app::openPlayerStore({ saves.path(), false });
        EXPECT_TRUE(opened) << opened.error();
        app::GameSetup s;
        s.store = opened->store;
        s.gameData = COILIX_DATA_DIR;
        s.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
        return s;
    }

    // Saves of a player at `level` whose `key` holds `text`, in an emptied folder, with the log cleared.
    void freshSavesWithText(int level, std::string_view key, std::string_view text)
    {
        for (const auto& entry : std::filesystem::directory_iterator(saves.path()))
            std::filesystem::remove_all(entry.path());
        log.clear();
        engine::KeyValueStore store(file());
        content::storePlayerAtLevel(store, level);
        store.setText(key, text);
    }
};

struct OutOfRange {
    const char* name;
    void (*store)(engine::KeyValueStore&);
    const char* warning;
    const char* key;
    double mended;
};

const OutOfRange kOutOfRange[] = {
    { "LevelZero", [](engine::KeyValueStore& s) { s.setInt("MyLevel", 0); }, "Preference \"MyLevel\" holds 0, outside 1 to 100000; using 1", "MyLevel", 1 },
    { "LevelNegative", [](engine::KeyValueStore& s) { s.setInt("MyLevel", -40); }, "Preference \"MyLevel\" holds -40, outside 1 to 100000; using 1", "MyLevel", 1 },
    { "LevelAtTheLargestInteger", [](engine::KeyValueStore& s) { s.setInt("MyLevel", std::numeric_limits<std::int32_t>::max()); },
        "Preference \"MyLevel\" holds 2147483647, outside 1 to 100000; using 100000", "MyLevel", 100000 },
    { "HugeCoinBalance", [](engine::KeyValueStore& s) { s.setFloat("Money", std::numeric_limits<float>::max()); },
        "Preference \"Money\" holds 3.40282e+38, outside 0 to 10000000; using 10000000", "Money", 1e7 },
    { "InfiniteCoins", [](engine::KeyValueStore& s) { s.setFloat("Money", std::numeric_limits<float>::infinity()); },
        "Preference \"Money\" holds inf, outside 0 to 10000000; using 10000000", "Money", 1e7 },
    { "NegativeBoosters", [](engine::KeyValueStore& s) { s.setInt("PunchPowerCounts", -3); },
        "Preference \"PunchPowerCounts\" holds -3, outside 0 to 10000; using 0", "PunchPowerCounts", 0 },
    { "DayBeforeTheFirst", [](engine::KeyValueStore& s) { s.setInt("Day", -1); }, "Preference \"Day\" holds -1, outside 0 to 7; using 0",
        "Day", 0 },
    { "DayPastTheWeek", [](engine::KeyValueStore& s) { s.setInt("Day", 99); }, "Preference \"Day\" holds 99, outside 0 to 7; using 7",
        "Day", 7 },
    { "DayAtTheLargestInteger", [](engine::KeyValueStore& s) { s.setInt("Day", std::numeric_limits<std::int32_t>::max()); },
        "Preference \"Day\" holds 2147483647, outside 0 to 7; using 7", "Day", 7 },
    { "RaceAtTheLargestInteger", [](engine::KeyValueStore& s) { s.setInt("WhichRaceisNow", std::numeric_limits<std::int32_t>::max()); },
        "Preference \"WhichRaceisNow\" holds 2147483647, outside 0 to 100000000; using 100000000", "WhichRaceisNow", 1e8 },
    { "RaceStartBeforeTheFirstLevel", [](engine::KeyValueStore& s) { s.setInt("whenEventStarted", -5); },
        "Preference \"whenEventStarted\" holds -5, outside 0 to 100000; using 0", "whenEventStarted", 0 },
    { "RaceStartAtTheLargestInteger", [](engine::KeyValueStore& s) { s.setInt("whenEventStarted", std::numeric_limits<std::int32_t>::max()); },
        "Preference \"whenEventStarted\" holds 2147483647, outside 0 to 100000; using 100000", "whenEventStarted", 100000 },
    { "LevelCountAtTheSmallestInteger", [](engine::KeyValueStore& s) { s.setInt("level_count", std::numeric_limits<std::int32_t>::min()); },
        "Preference \"level_count\" holds -2147483648, outside 0 to 100000000; using 0", "level_count", 0 },
    // A start counts one more attempt, which the range keeps at its end with a warning of its own.
    { "AttemptsAtTheLargestInteger",
        [](engine::KeyValueStore& s) { s.setInt("SameLevelPlaying_times", std::numeric_limits<std::int32_t>::max()); },
        "Preference \"SameLevelPlaying_times\" holds 2147483647, outside 0 to 100000000; using 100000000", "SameLevelPlaying_times", 1e8 },
};

class SavedValueOutOfRange : public SavedValues, public ::testing::WithParamInterface<OutOfRange> { };

// The game starts from the mended value, goes on, and writes the mended value back.
TEST_P(SavedValueOutOfRange, IsMendedWithAWarningAndPlayGoesOn)
{
    const OutOfRange& c = GetParam();
    {
        engine::KeyValueStore store(file());
        content::storePlayerAtLevel(store, 5);
        c.store(store);
    }
    {
        app::Game game(setup());
        engine::HeadlessRunner runner(game.world());
        runner.step(120);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning)) << (log.lines().empty() ? "no log" : log.lines().front().text);
        EXPECT_EQ(log.count(c.warning), 1u);
        EXPECT_FALSE(game.world().activeScene().empty());
        EXPECT_TRUE(game.shutdown());
    }
    const engine::KeyValueStore stored(file());
    const double value = stored.typeOf(c.key) == engine::ValueType::Float ? static_cast<double>(stored.getFloat(c.key)) : stored.getInt(c.key);
    EXPECT_EQ(value, c.mended);
}

INSTANTIATE_TEST_SUITE_P(SavedValues, SavedValueOutOfRange, ::testing::ValuesIn(kOutOfRange), [](const auto& param) { return std::string(param.param.name); });

// Stored texts and times outside their rows: a text that is none of its row's becomes the row's own, a time
// outside the years 2000 to 2200 is deleted (it reads as never set: a gift period or a countdown starts again,
// a past jump of the clock is forgotten) or, for the end of a wait, taken to the range's end for its reader to
// pull in. Each with one warning naming the key, the value and what it became.
TEST_F(SavedValues, StoredTextsAndTimesOutsideTheirRowsAreMended)
{
    struct Case {
        const char* key;
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        { "Mode", "bogus", "Preference \"Mode\" holds \"bogus\", not one of \"normal\", \"pro\", \"expert\"; using \"normal\"" },
        { "LastHeartInfinityGiftTime", "-9223372036854775808",
            "Preference \"LastHeartInfinityGiftTime\" holds \"-9223372036854775808\", outside 2000-01-01 00:00:00 to 2200-01-01 00:00:00; "
            "deleted, so it reads as never set" },
        { "ClockSetBack", "3155378975990000000",
            "Preference \"ClockSetBack\" holds \"3155378975990000000\", outside 0 to 63114336000000000 ticks; deleted, so it reads as "
            "never set" },
        { "LastHeartTime", "5", "Preference \"LastHeartTime\" holds \"5\", outside 2000-01-01 00:00:00 to 2200-01-01 00:00:00; deleted, so "
                                "it reads as never set" },
        { "EventEndTime", "1999-12-31 23:59:59",
            "Preference \"EventEndTime\" holds \"1999-12-31 23:59:59\", outside 2000-01-01 00:00:00 to 2200-01-01 00:00:00; using "
            "\"2000-01-01 00:00:00\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        freshSavesWithText(12, c.key, c.text);
        app::Game game(setup());
        engine::HeadlessRunner runner(game.world());
        runner.step(120);
        EXPECT_EQ(log.count(c.warning), 1u);
        EXPECT_FALSE(game.world().activeScene().empty());
        EXPECT_NE(game.store().getText(c.key), c.text) << "the next start reads the mended value";
        EXPECT_TRUE(game.shutdown());
    }
}

// Killed in the first level, a new player keeps the starter gifts: the first-run set-up is in the file
// before the first level is over.
TEST_F(SavedValues, FirstRunSetUpIsInTheFileAtOnce)
{
    app::Game game(setup());
    engine::HeadlessRunner runner(game.world());
    runner.step(120);
    ASSERT_EQ(game.world().activeScene(), content::kMainGamePlayScene);
    // Read behind the running game's back, as the next start after a kill would.
    const engine::KeyValueStore afterKill(file());
    EXPECT_EQ(afterKill.getInt("PunchPowerCounts"), FirstRunValues::PunchPowerCounts);
    EXPECT_EQ(afterKill.getInt("KeyCounts"), FirstRunValues::KeyCounts);
    EXPECT_EQ(afterKill.getInt("WatchCounts"), FirstRunValues::WatchCounts);
    EXPECT_EQ(afterKill.getFloat("Money"), FirstRunValues::Money);
    EXPECT_EQ(afterKill.getInt("MyLevel"), FirstRunValues::MyLevel);
    EXPECT_TRUE(game.shutdown());
}

// Every first-run value of both savers is written with the mark that says the first run is done, before
// anything else of a start marks anything: after a first start ended at any frame (here a clean quit after
// 1 to 4 frames, as `--frames 3` does; StoreKill covers kills), the next start goes on from the whole set.
TEST_F(SavedValues, AFirstStartEndedEarlyLosesNoFirstRunValue)
{
    for (int frames = 1; frames <= 4; ++frames) {
        SCOPED_TRACE(frames);
        for (const auto& entry : std::filesystem::directory_iterator(saves.path()))
            std::filesystem::remove_all(entry.path());
        {
            app::Game game(setup());
            engine::HeadlessRunner runner(game.world());
            runner.step(frames);
            EXPECT_TRUE(game.shutdown());
        }
        {
            const engine::KeyValueStore afterFirst(file());
            if (afterFirst.hasKey("PlayingFirstTimeLoading")) {
                EXPECT_EQ(afterFirst.getInt(keys::PlayingFirstTime), 1) << "the start was marked before the first-run values";
            }
        }
        app::Game game(setup());
        engine::HeadlessRunner runner(game.world());
        runner.step(120);
        EXPECT_TRUE(game.shutdown());
        const engine::KeyValueStore stored(file());
        for (std::string_view key : FirstRunValues::Keys)
            EXPECT_TRUE(stored.hasKey(key)) << key;
        EXPECT_EQ(stored.getInt("MyLevel"), FirstRunValues::MyLevel);
        EXPECT_EQ(stored.getInt("PunchPowerCounts"), FirstRunValues::PunchPowerCounts);
        EXPECT_EQ(stored.getInt("KeyCounts"), FirstRunValues::KeyCounts);
        EXPECT_EQ(stored.getInt("WatchCounts"), FirstRunValues::WatchCounts);
        EXPECT_EQ(stored.getInt("Tickets"), FirstRunValues::Tickets);
        EXPECT_EQ(stored.getFloat("Money"), FirstRunValues::Money);
    }
}

// Saved times that cannot be read (a broken write, an edit by hand): the warning names the key, the text and what
// is wrong with it, once, however many frames run; the game plays on from its usual fallback.
TEST_F(SavedValues, UnreadableSavedTimesAreReportedOnceAndPlayGoesOn)
{
    struct Case {
        std::string_view key;
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        { keys::HeartInfinityTimer, "2026-02-30 10:00:00",
            "HeartTimer: stored \"HeartInfinityTimer\" cannot be read: \"2026-02-30 10:00:00\" is not a date: day 30 (2026-02 has 28 "
            "days); the infinite-hearts period ends" },
        { keys::ClockLastSeen, "3155378976000000000",
            "Preference \"ClockLastSeen\" holds \"3155378976000000000\", outside 2000-01-01 00:00:00 to 2200-01-01 00:00:00; "
            "deleted, so it reads as never set" },
    };
    const auto now = engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        freshSavesWithText(5, c.key, c.text);
        app::Game game(setup());
        engine::HeadlessRunner runner(game.world());
        runner.step(120);
        EXPECT_EQ(log.count(c.warning), 1u);
        EXPECT_FALSE(game.world().activeScene().empty());
        // The fallbacks: no infinite hearts; the device clock, stored over the bad value.
        EXPECT_FALSE(game.store().hasKey(keys::HeartInfinityTimer));
        EXPECT_EQ(TrustedClock::of(game.world()).setBack(), engine::TimeSpan {});
        EXPECT_EQ(game.store().getText(keys::ClockLastSeen), std::to_string(now.ticks()));
        EXPECT_TRUE(game.shutdown());
    }
}

// An infinite-hearts end thousands of years ahead is taken into the range of stored times, then pulled in to a
// week from now, like every other wait.
TEST_F(SavedValues, FarOffInfiniteHeartsEndIsPulledIn)
{
    {
        engine::KeyValueStore store(file());
        content::storePlayerAtLevel(store, 5);
        store.setText(keys::HeartInfinityTimer, "9999-12-31 23:59:59");
    }
    app::Game game(setup());
    engine::HeadlessRunner runner(game.world());
    runner.step(120);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Preference \"HeartInfinityTimer\" holds \"9999-12-31 23:59:59\", outside 2000-01-01 00:00:00 to 2200-01-01 00:00:00; using \"2200-01-01 00:00:00\""));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "HeartTimer: stored \"HeartInfinityTimer\" is \"2200-01-01 00:00:00\", further ahead than 168 hours; the infinite-hearts period ends at 2024-10-11 00:00:00"));
    const auto end = engine::parseDateText(game.store().getText(keys::HeartInfinityTimer), engine::DateTimeKind::Utc);
    ASSERT_TRUE(end);
    const auto now = engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000));
    EXPECT_LE(engine::secondsBetween(now, *end), 7 * 24 * 3600.0 + 60);
    EXPECT_TRUE(game.shutdown());
}

}
