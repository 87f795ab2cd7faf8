// Result<T> keeps exactly one of a value and an error text, and moves a value out without copying it.
#include "engine/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two small producers, one with a value and one without, return either an Error or success by
// implicit conversion, and the tests read the outcome back through the result's accessors.
engine::Result<int> parsePositive(int raw)
{
    if (raw <= 0)
        return engine::Error { "not positive: " + std::to_string(raw) };
    return raw;
}

engine::Result<void> writeOut(bool diskFull)
{
    if (diskFull)
        return engine::Error { "disk full" };
    // Empty braces build the success state, as there is no value to carry.
    return {};
}

}

TEST(ResultTest, HoldsEitherTheValueOrTheErrorText)
{
    const auto good = parsePositive(7);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.valueOr(1), 7);

    const auto bad = parsePositive(-3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "not positive: -3");
    EXPECT_EQ(bad.valueOr(1), 1);
}

TEST(ResultTest, VoidResultReportsOnlyFailure)
{
    EXPECT_TRUE(writeOut(false).ok());
    const auto failed = writeOut(true);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "disk full");
}

TEST(ResultTest, MovesAValueThatCannotBeCopied)
{
    engine::Result<std::unique_ptr<int>> made { std::make_unique<int>(42) };
    ASSERT_TRUE(made.ok());
    // value() is called on an rvalue so that the pointer can be moved out; made no longer owns the
    // integer afterwards.
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 42);
}
