// IAnalytics: the one door every analytics event of the application goes through.
//
// A sender names the event, gives its parameters and the backends it is meant for (AnalyticsType, one bit
// each) and says whether the default parameters are added. An event whose default parameter would replace
// one the sender gave reaches no backend and is reported as a warning. The hub behind this interface
// (AdsAnalytics) is composed separately; senders only ever see this.
#pragma once

#include "AnalyticsEvent.h"
#include "AnalyticsParameters.h"
#include "AnalyticsType.h"

#include <string>

namespace framework {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void customEvent(const std::string& eventName, const AnalyticsParameters& parameters,
        AnalyticsType analyticsType, bool trackDefaultParams)
        = 0;
    // The same for a ready-made event; by default its parameters go out as the named form's.
    virtual void customEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams)
    {
        customEvent(analyticsEvent.name(), analyticsEvent.parameters(), analyticsType, trackDefaultParams);
    }
};

}
