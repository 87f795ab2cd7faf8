// Decimal: an exact decimal number for money sums (ad revenue), held as an integer mantissa and a scale.
//
// The value is mantissa / 10^scale, with |mantissa| < 2^96 and scale 0..28, the range of the 128-bit decimal
// numbers the revenue batch is defined in. Sums of such numbers are exact, which a double's are not: twenty
// revenues of 0.00002 add up to 0.0004, not 0.00039999999999999996.
//
// The scale is kept as the number was made, as the invariant-culture text shows it: 1.50 prints "1.50" and
// equals 1.5. A sum takes the larger scale of its two terms; rounding to fewer places sets the scale to them.
// fromDouble() keeps 15 significant digits of the double (the platform conversion the revenue reports go
// through) with trailing zeros removed, so 0.000015 becomes 0.000015, not 0.0000149999999999999993.
// Failures (not a number, out of range, an unreadable text) come back as errors, never as a wrong value.
#pragma once

#include "engine/Result.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    static Decimal fromInteger(std::int64_t value) { return Decimal(value, 0); }

    // The double kept to 15 significant digits; NaN, infinities and magnitudes past the range are errors.
    // A magnitude too small for 28 places becomes 0.
    static engine::Result<Decimal> fromDouble(double value);
    // The invariant-culture text: an optional '-', digits, optionally '.' and at most 28 digits.
    static engine::Result<Decimal> parse(std::string_view text);

    // Rounded to at most `places` decimal places, a half to the even neighbour (0.000015 -> 0.00002,
    // 0.000025 -> 0.00002). A number with fewer places is returned unchanged.
    Decimal roundedHalfEven(int places) const;
    // The exact sum, or an error when it leaves the range.
    engine::Result<Decimal> plus(const Decimal& other) const;

    std::string toText() const;
    // The nearest double (for backends that only take doubles).
    double toDouble() const;

    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    using Mantissa = __int128;

    constexpr Decimal(Mantissa mantissa, int scale)
        : m_mantissa(mantissa)
        , m_scale(scale)
    {
    }
    static int compare(const Decimal& a, const Decimal& b);

    Mantissa m_mantissa { 0 };
    int m_scale { 0 };
};

}
