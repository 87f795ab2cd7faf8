// CollectorAnswer: what the in-house collector answers to a batch, as far as the client reads it.
//
// A 400 answer names the events it refused, by the insert id each event was sent with:
//
//   { "rejected": [ { "insert_id": "5f0c...-17", "reason": "event_type is empty" }, ... ] }
//
// Other members are ignored, and so is a reason that is missing or not text. The answer must be one JSON
// object of at most kMaxAnswerBytes whose "rejected" is a list of objects each with a text insert_id (at most
// kMaxInsertIdLength characters); anything else is refused with the reason, and the client then treats the
// answer as naming nothing (the batch is kept and sent again later).
//
// A 429 answer's Retry-After header is read as whole seconds ("120"); an HTTP date or anything else is
// refused, and the client falls back to its own back-off.
#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
inline constexpr std::size_t kMaxInsertIdLength = 128;
// A server asking for more than a day is asked again after a day.
inline constexpr double kMaxRetryAfterSeconds = 24 * 60 * 60;

engine::Result<std::vector<std::string>> readRejectedEvents(std::string_view answer);
engine::Result<double> readRetryAfter(std::string_view header);

}
