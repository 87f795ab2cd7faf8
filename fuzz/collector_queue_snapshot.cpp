// Fuzz target: the collector's queue as a web page's storage gives it back (readQueueSnapshot).
//
// The text is anything; the reader refuses it with a reason or reads it, and what it reads comes back the
// same once written again.
#include "sdk/collector/QueueSnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = sdk::readQueueSnapshot(text);
    if (!read) {
        if (read.error().empty())
            std::abort();
        return 0;
    }
    const std::string written = sdk::writeQueueSnapshot(read->events);
    auto again = sdk::readQueueSnapshot(written);
    if (!again || again->dropped != 0 || again->events.size() != read->events.size() || sdk::writeQueueSnapshot(again->events) != written)
        std::abort();
    return 0;
}
