// IInhouseAnalyticsSdk: the SDK that carries events to the in-house collection endpoint (an Amplitude-style
// client): logging, tracking options, bring-up with the endpoint's address and key, and one call per event.
//
// The address and the key are settings of the application; an implementation never logs the key. Events
// logged before init() are the SDK's to keep or refuse; the application initialises it first.
#pragma once

#include "framework/analytics/AnalyticsParameters.h"

#include <string>

namespace framework {

// What the SDK may collect beside the events; true switches that item off.
struct InhouseTrackingOptions {
    bool disableCity { false };
    bool disableIPAddress { false };
    bool disableIDFA { false };
    bool disableCountry { false };
    bool disableCarrier { false };
    bool disableADID { false };
    bool disableIDFV { false };

    bool operator==(const InhouseTrackingOptions&) const = default;
};

class IInhouseAnalyticsSdk {
public:
    virtual ~IInhouseAnalyticsSdk() = default;

    virtual void setLogging(bool enabled) = 0;
    virtual void setTrackingOptions(const InhouseTrackingOptions& options) = 0;
    virtual void trackSessionEvents(bool track) = 0;
    virtual void init(const std::string& serverUrl, const std::string& apiKey) = 0;
    virtual void logEvent(const std::string& eventName, const AnalyticsParameters& eventProperties) = 0;
};

}
