// AnalyticsType: the routing mask of an analytics event, one bit per backend.
//
// Bit 2 belongs to no backend. Default (48) is the in-house endpoint and ByteBrew; All (60) is every backend
// except Facebook, which only takes events that name it.
#pragma once

#include <cstdint>
#include <string>

namespace framework {

enum class AnalyticsType : std::int32_t {
    Facebook = 1,
    Firebase = 4,
    Appsflyer = 8,
    Inhouse = 16,
    ByteBrew = 32,
    Default = 48,
    All = 60,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b)
{
    return static_cast<AnalyticsType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// True when every bit of `bits` is set in `mask`.
constexpr bool includes(AnalyticsType mask, AnalyticsType bits)
{
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(bits)) == static_cast<std::int32_t>(bits);
}

// The enumeration's own name ("Firebase"), or the number for a mask that has no name.
std::string toString(AnalyticsType type);

}
