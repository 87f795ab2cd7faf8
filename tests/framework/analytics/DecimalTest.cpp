// Decimal: revenues made from doubles, rounded to the batch's five places, summed exactly, written and read
// back as invariant text.
#include "framework/analytics/AnalyticsParameters.h"
#include "framework/analytics/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using framework::Decimal;

namespace {

// A text that does not parse fails the test but does not stop it; the caller goes on with zero.
Decimal parsed(const std::string& text)
{
    auto value = Decimal::parse(text);
    EXPECT_TRUE(value.ok()) << text << ": " << (value.ok() ? "" : value.error());
    return value.valueOr(Decimal {});
}

// Converts first and rounds second, so the half is judged on the decimal digits and not on the
// binary fraction of the double.
Decimal revenue(double value)
{
    auto converted = Decimal::fromDouble(value);
    EXPECT_TRUE(converted.ok()) << value;
    return converted.valueOr(Decimal {}).roundedHalfEven(5);
}

}

TEST(DecimalTest, RevenueRoundsToFivePlacesHalfToEven)
{
    struct Case {
        double revenue;
        std::string text;
    };
    // The double 0.000015 is a little below 0.000015; kept to 15 digits it is a half and rounds up to even.
    const Case cases[] = {
        { 0.000015, "0.00002" },
        { 0.000005, "0.00000" },
        { 0.0000049, "0.00000" },
        { 0.000025, "0.00002" },
        { 0.000035, "0.00004" },
        { 0.0000051, "0.00001" },
        { -0.000015, "-0.00002" },
        { 1.234565, "1.23456" },
        { 0.0123, "0.0123" },
        { 2.0, "2" },
        { 0.0, "0" },
    };
    // Counted in units of the fifth place, 0.000025 is 2.5 and goes to the even 2, while 0.000035
    // is 3.5 and goes to 4. Rounding never pads: 0.0123 keeps its four places, but a value rounded
    // away to nothing keeps five and prints "0.00000".
    for (const Case& c : cases)
        EXPECT_EQ(revenue(c.revenue).toText(), c.text) << c.revenue;
    // Zero is judged by value, so the five places kept do not matter.
    EXPECT_TRUE(revenue(0.0000049).isZero());
}

TEST(DecimalTest, FromDoubleKeepsFifteenSignificantDigits)
{
    struct Case {
        double value;
        std::string text;
    };
    // Nine digits before the point leave six of the fifteen for the fraction, hence .123457. At 28
    // places 1.5e-28 is one and a half units and rounds to the even 2, and 1e-29 is a tenth of a
    // unit and becomes zero.
    const Case cases[] = {
        { 0.1, "0.1" },
        { 0.000015, "0.000015" },
        { 123456789.123456789, "123456789.123457" },
        { 1e20, "100000000000000000000" },
        { 1.5e-28, "0.0000000000000000000000000002" },
        { 1e-29, "0" },
        { -2.5, "-2.5" },
    };
    for (const Case& c : cases) {
        auto converted = Decimal::fromDouble(c.value);
        ASSERT_TRUE(converted.ok()) << c.value;
        EXPECT_EQ(converted->toText(), c.text) << c.value;
    }
    // The largest value is a little above 7.9e28, so 8e28 is already refused.
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity(), -1e30, 8e28 })
        EXPECT_FALSE(Decimal::fromDouble(bad).ok()) << bad;
}

TEST(DecimalTest, SumsAreExact)
{
    Decimal twenty;
    for (int i = 0; i < 20; ++i) {
        // plus() hands back a result that may be an error, so the sum has to be checked and
        // assigned back on each turn.
        auto next = twenty.plus(revenue(0.000015));
        ASSERT_TRUE(next.ok());
        twenty = *next;
    }
    // Twenty times 0.00002. The sum keeps the five places of its terms, hence the trailing zero.
    EXPECT_EQ(twenty.toText(), "0.00040");
    EXPECT_EQ(twenty, parsed("0.0004"));

    Decimal ten;
    double doubleTen = 0;
    for (int i = 0; i < 10; ++i) {
        auto next = ten.plus(revenue(0.1));
        ASSERT_TRUE(next.ok());
        ten = *next;
        doubleTen += 0.1;
    }
    EXPECT_EQ(ten.toText(), "1.0");
    // Ten additions of the double 0.1 end just below 1.
    EXPECT_NE(doubleTen, 1.0) << "the case no longer shows why the batch is decimal";

    struct Case {
        std::string a;
        std::string b;
        std::string sum;
    };
    // A sum takes the larger number of places of its two terms: 1.50 + 2 is 3.50. In the last case
    // the exact sum ends in 334.6, which does not fit with a decimal place, so it is rounded to
    // end in 335.
    const Case cases[] = {
        { "0.1", "0.2", "0.3" },
        { "1.50", "2", "3.50" },
        { "0", "0.00002", "0.00002" },
        { "-0.5", "0.25", "-0.25" },
        { "0.0000000000000000000000000001", "1", "1.0000000000000000000000000001" },
        // Past the range at 28 places the sum keeps fewer.
        { "79228162514264337593543950334", "0.6", "79228162514264337593543950335" },
    };
    for (const Case& c : cases) {
        auto result = parsed(c.a).plus(parsed(c.b));
        ASSERT_TRUE(result.ok()) << c.a << " + " << c.b;
        EXPECT_EQ(result->toText(), c.sum) << c.a << " + " << c.b;
    }
    // The largest value has no decimal places left to give up, so adding one is an error and not a
    // wrapped or clamped number.
    auto overflow = parsed("79228162514264337593543950335").plus(Decimal::fromInteger(1));
    ASSERT_FALSE(overflow.ok());
    EXPECT_NE(overflow.error().find("too large"), std::string::npos) << overflow.error();
}

TEST(DecimalTest, TextReadsBackAndRefusesWhatIsNotANumber)
{
    for (const char* text : { "0", "0.00002", "-12.50", "79228162514264337593543950335", "0.0000000000000000000000000001" })
        EXPECT_EQ(parsed(text).toText(), text);

    // The last two are well formed but do not fit: one above the largest value, and one place more
    // than the 28 allowed. Here 1e-29 is refused, whereas fromDouble turns it into zero.
    for (const char* text : { "", "-", "1.", ".5", "1e5", "1,5", "+1", "1.2.3", " 1", "0x10", "NaN",
             "79228162514264337593543950336", "0.00000000000000000000000000001" }) {
        auto result = Decimal::parse(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_NE(result.error().find(std::string("\"") + text + "\""), std::string::npos) << result.error();
    }
}

TEST(DecimalTest, ComparesByValueWhateverTheScale)
{
    EXPECT_EQ(parsed("1.50"), parsed("1.5"));
    EXPECT_LT(parsed("-1"), parsed("0.5"));
    EXPECT_LT(parsed("0.00001"), parsed("0.0001"));
    // Writing both with 28 places would take 57 digits, more than a Decimal holds, so the
    // comparison has to cope without rescaling into its own range.
    EXPECT_GT(parsed("79228162514264337593543950335"), parsed("0.0000000000000000000000000001"));
    EXPECT_LT(parsed("-79228162514264337593543950335"), parsed("-0.0000000000000000000000000001"));
    EXPECT_EQ(parsed("0.00040").toDouble(), 0.0004);
}

TEST(DecimalTest, AnalyticsTextOfDecimalsAndUnsignedValues)
{
    EXPECT_EQ(framework::toText(framework::AnalyticsValue { parsed("0.00040") }), "0.00040");
    // 4000000000 is above the signed 32-bit limit of 2147483647, so it would come out wrong if it
    // passed through a signed integer.
    EXPECT_EQ(framework::toText(framework::AnalyticsValue { std::uint32_t { 4000000000u } }), "4000000000");
}
