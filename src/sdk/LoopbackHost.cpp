/*
 * Lowers the host's case and compares it whole against the loopback names, then tries it as a
 * dotted IPv4 address.
 */
#include "sdk/LoopbackHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace sdk {

namespace {

bool isLoopbackIpv4(std::string_view host)
{
    int parts = 0;
    int first = -1;
    std::size_t at = 0;
    // The "<=" gives a trailing dot one more, empty part, so "127.0.0.1." is refused, as is an
    // empty host.
    while (at <= host.size()) {
        std::size_t end = host.find('.', at);
        if (end == std::string_view::npos)
            end = host.size();
        const std::string_view part = host.substr(at, end - at);
        int value = -1;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || error != std::errc {} || stop != part.data() + part.size() || value > 255)
            return false;
        if (parts == 0)
            first = value;
        ++parts;
        at = end + 1;
    }
    return parts == 4 && first == 127;
}

}

bool isLoopbackHost(std::string_view host)
{
    std::string lowered(host);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lowered == "localhost" || lowered == "[::1]" || lowered == "::1" || isLoopbackIpv4(lowered);
}

}
