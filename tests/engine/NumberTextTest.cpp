/*
 * Compares the engine's reading and writing of floating-point numbers with the standard library's,
 * as float and as double. Reading is checked on a fixed list of texts, well-formed and not, for
 * value, error code and stopping point alike. Writing is checked on chosen edge values, powers of
 * two and a large seeded random set, where both sides must give the same characters.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The platform's own std::from_chars / std::to_chars is the reference where it exists (here, on the
// desktop); the browser's library has none, and there these functions stand in for it.
template<class T>
void expectReadsAsTheStandardDoes(const std::string& text)
{
    SCOPED_TRACE("\"" + text + "\"");
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start from the same unlikely value, so a failed read can be compared too: for "abc" the
    // standard leaves the target alone, and ours must still hold -7.25.
    T ours = T(-7.25);
    T theirs = T(-7.25);
    const auto a = fromChars(first, last, ours);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec));
    // The stopping point counts as well: "12abc" reads 12 and stops after two characters.
    EXPECT_EQ(a.ptr - first, b.ptr - first);
    // NaN is unequal to itself, so it is tested by kind. Everything else is compared bit for bit,
    // which tells -0 from 0; widening a float to double changes no value.
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(ours));
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(ours)), std::bit_cast<std::uint64_t>(static_cast<double>(theirs)));
}

template<class T>
std::string standardText(T value)
{
    // Ample room: the shortest text of a double takes at most 24 characters.
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

template<class T>
std::string ourText(T value)
{
    char buffer[64];
    const auto written = toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(written.ec, std::errc {});
    return std::string(buffer, written.ptr);
}

// Several entries sit on a limit. 9007199254740993 is 2^53 + 1, halfway between two doubles, and
// must round to the even one; 3.4028236e38 is too large for a float but not for a double.
const std::vector<std::string> kTexts = {
    "0", "-0", "1", "-1", "1.5", "0.1", ".5", "5.", "1e10", "1E10", "1e+10", "1e-10", "2.5e", "2.5e+", "1e400", "-1e400", "1e-400",
    "0e-400", "0.0000", "4e-45", "1e-45", "1e-320", "3.4028236e38", "1.7976931348623159e308", "inf", "-inf", "Infinity", "INF",
    "infinite", "nan", "NaN", "-nan", "nan(123)", "+1", " 1", "", "-", ".", "e5", "abc", "12abc", "0x10", "1,5", "00012.5000",
    "123456789012345678901234567890", "0.000001234", "9007199254740993", "2.2250738585072011e-308",
};

}

TEST(NumberTextTest, ReadsEveryTextAsTheStandardLibraryDoes)
{
    for (const std::string& text : kTexts) {
        expectReadsAsTheStandardDoes<float>(text);
        expectReadsAsTheStandardDoes<double>(text);
    }
}

TEST(NumberTextTest, WritesTheStandardLibrarysShortestText)
{
    std::vector<double> values = { 0.0, -0.0, 1, -1, 0.1, 100, 1e10, 1e16, 1e15, 123456789, 0.0001, 0.001, 1e-5, 12.5, 1.0 / 3,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 870, 5e-324, 9.5367431640625e-07 };
    // Powers of two, where the gap below a value is half the gap above it.
    for (int e = -1074; e <= 1023; e += 7)
        values.push_back(std::ldexp(1.0, e));
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(2026);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern may come up, subnormals, infinities and NaNs included; the next line
        // adds everyday values with two decimals, from 0 to 999.99.
        values.push_back(std::bit_cast<double>(random()));
        values.push_back(static_cast<double>(random() % 100000) / 100.0);
    }
    for (double value : values) {
        // NaNs from the random bits are left out of the comparison; one quiet NaN is checked after
        // the loop.
        if (std::isnan(value))
            continue;
        EXPECT_EQ(ourText(value), standardText(value));
        const auto single = static_cast<float>(value);
        EXPECT_EQ(ourText(single), standardText(single));
    }
    EXPECT_EQ(ourText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberTextTest, ReportsABufferTooSmall)
{
    char buffer[4];
    // "123.25" needs six characters and the buffer has four. As with std::to_chars, the error
    // comes with a pointer to the buffer's end.
    const auto written = toChars(buffer, buffer + sizeof buffer, 123.25);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
    EXPECT_EQ(written.ptr, buffer + sizeof buffer);
}
