// Fuzz target: the two text forms of a saved time (engine/DateText.h).
//
// Date text parses exactly its one pattern, so whatever parses must print back as the same text. Packed text
// must parse or be refused without undefined behaviour, and what it gives must pack again without any.
#include "engine/DateText.h"
#include "engine/ManualClock.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = engine::parseDateText(text, engine::DateTimeKind::Utc)) {
        if (engine::toDateText(*parsed) != text)
            std::abort();
    }
    // A zone far from UTC, so that local values near either end of the calendar are shifted across it.
    const engine::ManualClock clock(engine::DateTime::fromUnixTime({}), engine::TimeSpan::fromHours(14));
    if (auto packed = engine::parsePackedDateText(text, clock))
        static_cast<void>(engine::toPackedDateText(*packed, clock));
    return 0;
}
