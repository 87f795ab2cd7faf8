// Seeded random numbers: repeatable, and with the range ends the game relies on.
#include "engine/Random.h"

#include <gtest/gtest.h>
#include <set>

using engine::Random;

namespace {

// Only public draws are checked: equal seeds must replay one stream, integer draws leave out the
// upper end, and float draws and circle points stay in bounds. Fixed seeds make every run see the
// same numbers.
TEST(Random, SameSeedSameSequence)
{
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        auto x = a.next();
        EXPECT_EQ(x, b.next());
        // One difference in 100 draws is enough, because two streams may agree at single
        // positions.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesItsUpperEnd)
{
    Random r(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.range(1, 4));
    EXPECT_EQ(seen, (std::set<int> { 1, 2, 3 }));
    EXPECT_EQ(r.range(7, 7), 7);
    // An empty or reversed range gives back its first argument, so (7, 3) yields 7.
    EXPECT_EQ(r.range(7, 3), 7);
    int low = r.range(-3, -1);
    EXPECT_TRUE(low == -3 || low == -2);
}

TEST(Random, FloatRangeStaysWithinBothEnds)
{
    Random r(6);
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        float v = r.range(-1.5f, 2.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        auto p = r.insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-6f);
    }
    EXPECT_LT(lo, -1.4f);
    EXPECT_GT(hi, 2.4f);
}

}
