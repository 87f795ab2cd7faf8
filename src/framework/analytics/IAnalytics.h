// IAnalytics: the one door every analytics event of the application goes through, and its routing mask.
//
// A sender names the event, gives its parameters and the backends it is meant for (one bit each) and says
// whether the default parameters are added. The hub behind this interface is composed separately; senders
// only ever see this.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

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

// Parameter values as the backends accept them; each backend converts them to its own kinds.
using AnalyticsValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void customEvent(const std::string& eventName, const AnalyticsParameters& parameters, AnalyticsType analyticsType,
        bool trackDefaultParams)
        = 0;
};

}
