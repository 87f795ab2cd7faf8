/*
 * Checks how a clock ties together the UTC instant, the local time and the offset between them.
 * The manual clock is set to known instants and offsets, so its results are compared with exact
 * dates. The system clock cannot be pinned, so its readings are bracketed by others or checked
 * against its own offset. The zone tests switch the process's TZ variable and put it back
 * afterwards.
 */
#include "engine/ManualClock.h"
#include "engine/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace engine;

namespace {

// The parts must form a real date, since value() is taken without a check.
DateTime at(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
{
    return DateTime::fromParts({ year, month, day, hour, minute, second }, kind).value();
}

}

TEST(ClockTest, ManualClockGivesUtcAndLocalNow)
{
    ManualClock clock(at(2026, 12, 22, 23, 28, 52, DateTimeKind::Utc), TimeSpan::fromHours(2));
    EXPECT_EQ(clock.utcNow().kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.localNow().kind(), DateTimeKind::Local);
    // Two hours on from 23:28:52 crosses midnight, so the local date is already the 23rd.
    EXPECT_EQ(clock.localNow(), at(2026, 12, 23, 1, 28, 52, DateTimeKind::Local));
    EXPECT_EQ(clock.localOffset(), TimeSpan::fromHours(2));

    clock.advance(TimeSpan::fromMinutes(90));
    EXPECT_EQ(clock.utcNow(), at(2026, 12, 23, 0, 58, 52, DateTimeKind::Utc));
    // A new offset leaves the UTC instant alone: 00:58:52 on the 23rd less five hours is 19:58:52
    // on the 22nd.
    clock.setLocalOffset(TimeSpan::fromHours(-5));
    EXPECT_EQ(clock.localNow(), at(2026, 12, 22, 19, 58, 52, DateTimeKind::Local));
}

TEST(ClockTest, ConversionsFollowTheKind)
{
    // 330 minutes is 5 h 30 min, so 12:00 UTC pairs with 17:30 local.
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromMinutes(330));
    const DateTime utc = at(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    const DateTime local = at(2026, 6, 1, 17, 30, 0, DateTimeKind::Local);
    EXPECT_EQ(clock.toLocal(utc), local);
    EXPECT_EQ(clock.toLocal(utc).kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.toUtc(local), utc);
    EXPECT_EQ(clock.toUtc(local).kind(), DateTimeKind::Utc);
    // Already in the wanted kind: unchanged.
    EXPECT_EQ(clock.toLocal(local), local);
    EXPECT_EQ(clock.toUtc(utc), utc);
    // Unspecified counts as UTC on the way to local and as local on the way to UTC.
    const DateTime plain = at(2026, 6, 1, 12, 0, 0, DateTimeKind::Unspecified);
    EXPECT_EQ(clock.toLocal(plain), at(2026, 6, 1, 17, 30, 0, DateTimeKind::Local));
    // The same plain 12:00 moves 5 h 30 min forward above and back here, so converting an
    // unspecified value depends on the direction asked for.
    EXPECT_EQ(clock.toUtc(plain), at(2026, 6, 1, 6, 30, 0, DateTimeKind::Utc));
}

// The order of the readings matters: the shifted one is taken between two plain ones, so it is at
// least three days past the first and at most three days past the last, however long the calls
// take.
TEST(ClockTest, SystemClockShiftMovesNowByExactlyTheShift)
{
    const SystemClock plain;
    const SystemClock shifted(TimeSpan::fromDays(3));
    const DateTime before = plain.utcNow();
    const DateTime moved = shifted.utcNow();
    const DateTime after = plain.utcNow();
    EXPECT_GE(moved - before, TimeSpan::fromDays(3));
    EXPECT_LE(moved - after, TimeSpan::fromDays(3));
    EXPECT_EQ(moved.kind(), DateTimeKind::Utc);
}

// The offset is asked for the very instant being converted, not for a second reading of the clock.
// The bounds are the range of zones in use, UTC-12 to UTC+14.
TEST(ClockTest, SystemClockLocalTimeAgreesWithItsOffset)
{
    const SystemClock clock;
    const DateTime utc = clock.utcNow();
    const TimeSpan offset = clock.localOffsetAt(utc);
    EXPECT_LE(offset, TimeSpan::fromHours(14));
    EXPECT_GE(offset, TimeSpan::fromHours(-12));
    EXPECT_EQ(clock.toLocal(utc) - utc, offset);
    EXPECT_EQ(clock.toUtc(clock.toLocal(utc)), utc);
}

// The process's zone, swapped for a named one for the length of a test.
class SystemClockZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied because the pointer from getenv may not survive the later setenv. An
        // unset variable leaves m_saved empty, which TearDown tells apart from one set to an empty
        // text.
        if (const char* zone = std::getenv("TZ"))
            m_saved = zone;
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library has to read TZ again, or later tests in this process could keep the zone
        // of this one.
        tzset();
    }
    static void useZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

// One clock object must give both offsets, so the offset has to be worked out for each instant and
// not kept from construction. The two instants in March lie one second apart on either side of the
// change.
TEST_F(SystemClockZoneTest, OffsetFollowsDaylightSavingOfTheInstant)
{
    useZone("Europe/Berlin");
    const SystemClock clock;
    EXPECT_EQ(clock.localOffsetAt(at(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan::fromHours(1));
    EXPECT_EQ(clock.localOffsetAt(at(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan::fromHours(2));
    // Summer time starts at 01:00 UTC on the last Sunday of March (29 March 2026).
    EXPECT_EQ(clock.localOffsetAt(at(2026, 3, 29, 0, 59, 59, DateTimeKind::Utc)), TimeSpan::fromHours(1));
    EXPECT_EQ(clock.localOffsetAt(at(2026, 3, 29, 1, 0, 0, DateTimeKind::Utc)), TimeSpan::fromHours(2));
    const DateTime summerLocal = at(2026, 7, 15, 14, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(clock.toUtc(summerLocal), at(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc));
}

// 330 minutes is 5 h 30 min, which an offset held in whole hours would lose.
TEST_F(SystemClockZoneTest, HalfHourZones)
{
    useZone("Asia/Kolkata");
    const SystemClock clock;
    EXPECT_EQ(clock.localOffsetAt(at(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan::fromMinutes(330));
}
