// Fuzz target: what the in-house collector answers (sdk/collector/CollectorAnswer.h): a 400's list of
// refused events and a 429's Retry-After header.
//
// Either reader returns a value or an error naming the problem; ids it returns are never empty or past the
// length limit, and a wait is never negative or past a day.
#include "sdk/collector/CollectorAnswer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto ids = sdk::readRejectedEvents(text); ids.ok()) {
        for (const auto& id : *ids) {
            if (id.empty() || id.size() > sdk::kMaxInsertIdLength)
                std::abort();
        }
    }
    if (auto wait = sdk::readRetryAfter(text); wait.ok() && (*wait < 0 || *wait > sdk::kMaxRetryAfterSeconds))
        std::abort();
    return 0;
}
