// Fuzz target: the in-house collector's configured address (sdk/collector/CollectorAddress.h).
//
// Whatever is accepted is https, or http on the loopback only; it posts to a path ending in "/events"; and
// the address it gives, read again, gives itself.
#include "sdk/collector/CollectorAddress.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto address = sdk::parseCollectorAddress(text);
    if (!address.ok())
        return 0;
    if (!address->https && !address->loopback)
        std::abort();
    if (!address->url.ends_with("/events") || address->url.find('@') != std::string::npos)
        std::abort();
    auto again = sdk::parseCollectorAddress(address->url);
    if (!again.ok() || again->url != address->url || again->host != address->host)
        std::abort();
    return 0;
}
