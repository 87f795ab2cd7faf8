// CollectorAddress: the in-house collector's address as configured, checked before anything is sent to it.
//
// The setting is "https://host[:port][/prefix]"; batches go to the prefix followed by "/events" (an address
// that already ends in "/events" is taken as it is). Plain http is accepted only for the loopback address
// (localhost, 127.x.x.x, [::1]): anything that leaves the machine is encrypted. Refused with the reason: any
// other scheme, user names or passwords in the address (any '@') (they would travel and be logged as part of it), a
// query or fragment, a host or port that is not one, and control characters or spaces.
// host is what may be logged about the address; the key is never part of it.
#pragma once

#include "engine/Result.h"

#include <string>
#include <string_view>

namespace sdk {

struct CollectorAddress {
    std::string url; // where batches are posted
    std::string host; // host[:port], for log lines
    bool loopback { false };
    bool https { false };
};

engine::Result<CollectorAddress> parseCollectorAddress(std::string_view text);

}
