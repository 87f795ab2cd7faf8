/*
 * Makes decimals from doubles and text, then rounds, adds, compares and prints them, all in
 * 128-bit integer arithmetic. Numbers are brought to a common scale by multiplyPow10() or
 * divideHalfEven(), and fits() guards the 2^96 limit where a mantissa can grow. The room between
 * 2^96 and 2^127 lets a step go past the limit for a moment and be checked afterwards.
 */
#include "Decimal.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>

namespace framework {

namespace {

using Wide = __int128;
using WideUnsigned = unsigned __int128;

// |mantissa| stays below 2^96, the range of the stored decimal numbers.
constexpr WideUnsigned kLimit = WideUnsigned { 1 } << 96;
constexpr Wide kWideMax = static_cast<Wide>((WideUnsigned { 1 } << 127) - 1);

// n must not exceed 38: 10^38 is still below 2^127, 10^39 is not. Both callers test their digit
// count first.
constexpr Wide pow10(int n)
{
    Wide value = 1;
    for (int i = 0; i < n; ++i)
        value *= 10;
    return value;
}

// Negating in unsigned arithmetic keeps this defined even for the most negative 128-bit value,
// which has no positive counterpart.
WideUnsigned magnitude(Wide value)
{
    return value < 0 ? WideUnsigned(0) - static_cast<WideUnsigned>(value) : static_cast<WideUnsigned>(value);
}

bool fits(Wide value)
{
    return magnitude(value) < kLimit;
}

// value / 10^digits, a remainder of exactly half going to the even quotient.
Wide divideHalfEven(Wide value, int digits)
{
    if (digits <= 0)
        return value;
    // |value| < 2^127 < 10^39: past 39 digits the quotient is 0 and the remainder below a half.
    if (digits > 38)
        return 0;
    // Rounding works on the magnitude and the sign is put back at the end, so both signs round
    // alike. With one digit dropped, 25 gives quotient 2 and remainder 5, an exact half, and stays
    // at the even 2; 35 gives 3, which is odd, and becomes 4; -35 becomes -4.
    const WideUnsigned divisor = static_cast<WideUnsigned>(pow10(digits));
    const WideUnsigned whole = magnitude(value);
    WideUnsigned quotient = whole / divisor;
    const WideUnsigned remainder = whole % divisor;
    // Compared as remainder against divisor - remainder so that doubling cannot overflow.
    const WideUnsigned rest = divisor - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1) != 0))
        ++quotient;
    const Wide result = static_cast<Wide>(quotient);
    return value < 0 ? -result : result;
}

// value * 10^digits, or false when that leaves the 128-bit range.
bool multiplyPow10(Wide value, int digits, Wide& out)
{
    // Zero is zero at any scale, so it succeeds even where the factor itself would not fit.
    if (digits > 38)
        return value == 0 ? (out = 0, true) : false;
    const Wide factor = pow10(digits);
    // Tested by division before multiplying, because signed overflow is undefined. With 38 digits
    // the bound is 1, so just -1, 0 and 1 pass.
    if (magnitude(value) > static_cast<WideUnsigned>(kWideMax / factor))
        return false;
    out = value * factor;
    return true;
}

// The mantissa expressed at `scale` (rounded when the number has more places), or false on overflow.
bool atScale(Wide mantissa, int from, int to, Wide& out)
{
    // Going to fewer places cannot fail, it only rounds: 1.25 (125 at scale 2) becomes 12 at scale
    // 1.
    if (from >= to) {
        out = divideHalfEven(mantissa, from - to);
        return true;
    }
    return multiplyPow10(mantissa, to - from, out);
}

// Cuts the text at 40 characters, so a long unreadable input does not flood the error message.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kShown)) + "...\"";
}

}

engine::Result<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return engine::Error { "a revenue that is not a number cannot be a decimal" };
    // Scientific form with 14 digits after the point: exactly the 15 significant digits kept.
    // As printf's %.14e, which is what std::to_chars writes in this format.
    std::array<char, 64> buffer {};
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.14e", value);
    if (written <= 0 || static_cast<std::size_t>(written) >= buffer.size())
        return engine::Error { "the number could not be written as decimal digits" };
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written));

    const bool negative = text.front() == '-';
    // The digits are gathered as one integer without the point, so the value is mantissa *
    // 10^(exponent - 14). For 0.000015 the text is "1.50000000000000e-05": mantissa
    // 150000000000000, exponent -5, scale 19. The loop at the end strips 13 zeros and leaves 15 at
    // scale 6.
    Wide mantissa = 0;
    std::size_t at = negative ? 1 : 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] != '.')
            mantissa = mantissa * 10 + (text[at] - '0');
    }
    // The exponent is written "e-05" or "e+05"; from_chars takes no '+'.
    std::size_t exponentAt = at + 1;
    if (exponentAt < text.size() && text[exponentAt] == '+')
        ++exponentAt;
    int exponent = 0;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);
    if (negative)
        mantissa = -mantissa;

    int scale = 14 - exponent;
    // Magnitudes from 10^15 up have no decimal places left, so the missing zeros are multiplied
    // in: 1e20 has scale -6 and becomes 10^20 at scale 0. 1e29 is past 2^96 and is refused.
    if (scale < 0) {
        Wide scaled = 0;
        if (!multiplyPow10(mantissa, -scale, scaled) || !fits(scaled))
            return engine::Error { "the revenue " + std::string(text) + " is too large for a decimal" };
        return Decimal(scaled, 0);
    }
    if (scale > kMaxScale) {
        mantissa = divideHalfEven(mantissa, scale - kMaxScale);
        scale = kMaxScale;
    }
    // Stops at scale 0, so the zeros of a whole number such as 100 are kept.
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    return Decimal(mantissa, mantissa == 0 ? 0 : scale);
}

engine::Result<Decimal> Decimal::parse(std::string_view text)
{
    auto refuse = [&](std::string_view why) {
        return engine::Error { "the decimal " + quoted(text) + " " + std::string(why) };
    };
    std::size_t at = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++at;
    Wide mantissa = 0;
    int scale = 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // A point needs a digit before it and may occur once. ".5" and a second point fall through
        // to the digit check and are refused; "5." is caught after the loop.
        if (c == '.' && !point && digits) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return refuse("holds something other than digits and one decimal point");
        digits = true;
        if (point && ++scale > kMaxScale)
            return refuse("has more than 28 decimal places");
        mantissa = mantissa * 10 + (c - '0');
        // Checked after each digit: the mantissa was below 2^96 before it, so ten times that plus
        // 9 is still far inside 128 bits.
        if (!fits(mantissa))
            return refuse("is too large");
    }
    // An empty text has no digits, so back() is not reached for it.
    if (!digits || text.back() == '.')
        return refuse("is not a number");
    return Decimal(negative ? -mantissa : mantissa, scale);
}

Decimal Decimal::roundedHalfEven(int places) const
{
    places = std::clamp(places, 0, kMaxScale);
    if (m_scale <= places)
        return *this;
    // The scale becomes `places` even when the result ends in zeros: 1.999 rounded to two places
    // is 200 at scale 2 and prints "2.00".
    return Decimal(divideHalfEven(m_mantissa, m_scale - places), places);
}

engine::Result<Decimal> Decimal::plus(const Decimal& other) const
{
    // At the larger scale when the sum fits there; otherwise with fewer places, as far as whole units.
    for (int scale = std::max(m_scale, other.m_scale); scale >= 0; --scale) {
        // Each pass starts again from the stored mantissas, so rounding does not build up from one
        // scale to the next. 10^28 plus 0.05 is too large at scales 2 and 1, and gives 10^28 at
        // scale 0.
        Wide a = 0;
        Wide b = 0;
        if (!atScale(m_mantissa, m_scale, scale, a) || !atScale(other.m_mantissa, other.m_scale, scale, b))
            continue;
        const Wide sum = a + b;
        if (fits(sum))
            return Decimal(sum, scale);
    }
    return engine::Error { "the sum of " + toText() + " and " + other.toText() + " is too large for a decimal" };
}

std::string Decimal::toText() const
{
    WideUnsigned whole = magnitude(m_mantissa);
    std::string digits;
    // Digits come out lowest first and are reversed later; the do-while gives zero its one digit.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    const auto places = static_cast<std::size_t>(m_scale);
    // Pads so that a digit stands before the point: 5 at scale 3 is "5", then "5000", reversed
    // "0005", and with the point "0.005".
    if (digits.size() <= places)
        digits.append(places + 1 - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    if (places > 0)
        digits.insert(digits.size() - places, 1, '.');
    return m_mantissa < 0 ? "-" + digits : digits;
}

double Decimal::toDouble() const
{
    // Going through the text leaves the rounding to one conversion; dividing the mantissa by a
    // power of ten as doubles could round several times.
    const std::string text = toText();
    double value = 0;
    engine::fromChars(text.data(), text.data() + text.size(), value);
    return value;
}

int Decimal::compare(const Decimal& a, const Decimal& b)
{
    const int signA = (a.m_mantissa > 0) - (a.m_mantissa < 0);
    const int signB = (b.m_mantissa > 0) - (b.m_mantissa < 0);
    // Different signs settle the order without scaling. Past this point both numbers are positive,
    // both negative or both zero.
    if (signA != signB)
        return signA < signB ? -1 : 1;
    // At most one side has to be scaled up, so at most one can fail to fit. 1.50 and 1.5 both
    // become 150 and compare equal.
    const int scale = std::max(a.m_scale, b.m_scale);
    Wide left = 0;
    Wide right = 0;
    // A mantissa that cannot be scaled up is past 2^127, so larger than any other mantissa (below 2^96).
    const bool leftFits = multiplyPow10(a.m_mantissa, scale - a.m_scale, left);
    const bool rightFits = multiplyPow10(b.m_mantissa, scale - b.m_scale, right);
    int byMagnitude = 0;
    if (!leftFits)
        byMagnitude = 1;
    else if (!rightFits)
        byMagnitude = -1;
    else
        byMagnitude = (magnitude(left) > magnitude(right)) - (magnitude(left) < magnitude(right));
    // Among negatives the larger magnitude is the smaller number, so the result is turned round.
    return signA < 0 ? -byMagnitude : byMagnitude;
}

}
