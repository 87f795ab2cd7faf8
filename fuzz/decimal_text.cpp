// Fuzz target: a decimal's stored text (framework/analytics/Decimal.h).
//
// Whatever parses must print as text that parses to the same value; sums and rounding of what parses must
// stay defined (no overflow of the 128-bit mantissa) whether they succeed or not.
#include "framework/analytics/Decimal.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = framework::Decimal::parse(text);
    if (!parsed.ok())
        return 0;
    auto again = framework::Decimal::parse(parsed->toText());
    if (!again.ok() || !(*again == *parsed))
        std::abort();
    auto doubled = parsed->plus(*parsed);
    if (doubled.ok() && parsed->isZero() != doubled->isZero())
        std::abort();
    static_cast<void>(parsed->roundedHalfEven(5).toText());
    static_cast<void>(framework::Decimal::fromDouble(parsed->toDouble()));
    return 0;
}
