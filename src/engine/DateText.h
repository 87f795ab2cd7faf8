// DateText: the two text forms in which the player's saved times are kept.
//
// Date text is "yyyy-MM-dd HH:mm:ss" (2026-12-22 23:28:52): whole seconds, no zone, so the reader must know which
// clock the writer used. Fractions of a second are dropped, not rounded. Parsing accepts exactly that pattern
// (no blanks, no other separators, a real calendar date); otherwise the error quotes the text and says what
// was wrong with it, as in: "abc" is not date text (yyyy-MM-dd HH:mm:ss), or: "2026-13-01 00:00:00" is not a
// date: month 13. Callers put it after the name of the key the text came from.
//
// Packed date text is the decimal text of a signed 64-bit value: the low 62 bits hold the instant as ticks since
// 0001-01-01 00:00:00 UTC and the top two bits its kind (00 unspecified, 01 UTC, 10 local; 11 also reads as
// local). A local value is packed as its UTC instant with the top bit set, so its text is negative, and it reads
// back as the local time of that instant under the clock given to the reader, which may differ from the
// writer's zone. Unspecified and UTC values keep their ticks as they are. A value whose ticks, once read, lie
// outside the calendar is refused, as is text that is not one whole decimal number.
#pragma once

#include "Clock.h"
#include "DateTime.h"

#include <string>
#include <string_view>

namespace engine {

std::string toDateText(DateTime value);
// The parsed value carries the given kind, since the text itself does not say.
Result<DateTime> parseDateText(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

std::int64_t packDateTime(DateTime value, const Clock& clock);
Result<DateTime> unpackDateTime(std::int64_t packed, const Clock& clock);

std::string toPackedDateText(DateTime value, const Clock& clock);
Result<DateTime> parsePackedDateText(std::string_view text, const Clock& clock);

}
