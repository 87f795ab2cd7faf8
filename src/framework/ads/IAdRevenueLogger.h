// IAdRevenueLogger: a receiver of every paid ad impression's revenue (an attribution SDK's ad-revenue module).
//
// The ad adapter calls each registered logger once per paid impression, in the order they were registered,
// after the impression's own analytics events. The parameters describe the impression ("network_placement",
// "ad_unit_id", "ad_format"); revenue is in the given currency ("USD"). Main thread only.
#pragma once

#include "framework/analytics/AnalyticsParameters.h"

#include <string>

namespace framework {

class IAdRevenueLogger {
public:
    virtual ~IAdRevenueLogger() = default;
    virtual void logAdRevenue(const std::string& networkName, double revenue, const std::string& currency,
        const AnalyticsParameters& parameters)
        = 0;
};

}
