// Fuzz target: the two text forms of a saved time (engine/DateText.h).
//
// Date text parses exactly its one pattern, so whatever parses must print back as the same text, and whatever
// is refused must say so with an error that quotes the text. Packed text must parse or be refused without
// undefined behaviour; what it gives must pack again and read back as the same instant, and a refusal also
// quotes the text.
#include "engine/DateText.h"
#include "engine/ManualClock.h"
#include "engine/QuotedText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Callers put the error after a key's name in a warning, so it must carry the text it refused, quoted so that
// nothing in it can break the line.
void requireQuotedError(const engine::Result<engine::DateTime>& result, std::string_view text)
{
    const std::string quoted = engine::quotedText(text);
    if (result.error().compare(0, quoted.size(), quoted) != 0)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parseDateText(text, engine::DateTimeKind::Utc);
    if (parsed) {
        if (engine::toDateText(*parsed) != text || parsed->kind() != engine::DateTimeKind::Utc)
            std::abort();
    } else {
        requireQuotedError(parsed, text);
    }
    // A zone far from UTC, so that local values near either end of the calendar are shifted across it.
    const engine::ManualClock clock(engine::DateTime::fromUnixTime({}), engine::TimeSpan::fromHours(14));
    const auto packed = engine::parsePackedDateText(text, clock);
    if (!packed) {
        requireQuotedError(packed, text);
        return 0;
    }
    const auto again = engine::unpackDateTime(engine::packDateTime(*packed, clock), clock);
    if (!again || again->ticks() != packed->ticks())
        std::abort();
    return 0;
}
