/*
 * Turns the configured text into the URL that batches are posted to, or into a reason for refusing
 * it. Parsing narrows views of the input step by step: the scheme, the characters of all the rest,
 * then authority and path, then host and port. The stored host and URL are built only after the
 * checks on host, port and loopback have passed.
 */
#include "sdk/collector/CollectorAddress.h"

#include "sdk/LoopbackHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sdk {

namespace {

constexpr std::size_t kMaxAddressLength = 2048;

// The prefix must be given in lower case: only the text's characters are lowered before the
// comparison.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool validName(std::string_view host)
{
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

// An empty path passes. The range also refuses each non-ASCII byte, such as those of an accented
// letter in UTF-8.
bool validPath(std::string_view path)
{
    return std::all_of(path.begin(), path.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f && c != '\\';
    });
}

}

engine::Result<CollectorAddress> parseCollectorAddress(std::string_view text)
{
    // The reasons hold no part of the address, so a password typed into it cannot reach the log
    // through a refusal.
    auto refuse = [](std::string why) { return engine::Error { "the collector address " + why }; };
    if (text.empty())
        return refuse("is empty");
    if (text.size() > kMaxAddressLength)
        return refuse("is longer than " + std::to_string(kMaxAddressLength) + " characters");
    CollectorAddress address;
    std::string_view rest;
    if (startsWithNoCase(text, "https://")) {
        address.https = true;
        rest = text.substr(8);
    } else if (startsWithNoCase(text, "http://")) {
        rest = text.substr(7);
    } else {
        return refuse("must start with https://");
    }
    if (!validPath(rest))
        return refuse("holds spaces, control characters or backslashes");
    if (rest.find_first_of("?#") != std::string_view::npos)
        return refuse("may not carry a query or fragment");
    const std::size_t slash = rest.find('/');
    // Without a slash, substr() gets npos as its length and the authority is the whole rest.
    const std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash);
    // An '@' anywhere could be read as user information by one parser and as a path by another.
    if (rest.find('@') != std::string_view::npos)
        return refuse("may not carry a user name or password; the key is a setting of its own");

    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return refuse("has an unclosed [ in its host");
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (host != "[::1]")
            return refuse("may name only [::1] as an IPv6 host");
        if (!port.empty() && !port.starts_with(':'))
            return refuse("has something after its host that is not a port");
    } else {
        // The first colon splits off the port, so a second one ends up inside it: "a:80:90" gives
        // ":80:90", where the number parse stops early and the port is refused.
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (!validName(host))
            return refuse("has no host, or a host with characters a host name cannot have");
    }
    if (!port.empty()) {
        const std::string_view digits = port.substr(1);
        int number = 0;
        auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // A bare "host:" is refused for its empty digits, "80x" because parsing stops before the
        // end, and "70000" by the range.
        if (digits.empty() || error != std::errc {} || stop != digits.data() + digits.size() || number < 1 || number > 65535)
            return refuse("has a port that is not a number from 1 to 65535");
    }

    address.loopback = isLoopbackHost(host);
    if (!address.https && !address.loopback)
        return refuse("must use https (plain http is only for the loopback address)");

    // Trailing slashes go first, so "/v1/" gives "/v1/events" and "/events/" gives "/events". The
    // test includes the slash, so "/myevents" becomes "/myevents/events".
    while (path.ends_with('/'))
        path.remove_suffix(1);
    std::string fullPath(path);
    if (!fullPath.ends_with("/events"))
        fullPath += "/events";
    address.host = std::string(authority);
    address.url = std::string(address.https ? "https://" : "http://") + address.host + fullPath;
    // The address given out is the one stored and read again, so it keeps to the same limit.
    if (address.url.size() > kMaxAddressLength)
        return refuse("is longer than " + std::to_string(kMaxAddressLength) + " characters once its /events path is added");
    return address;
}

}
