// MaxAdInfo: what the mediation SDK reports about one ad (a load, a paid impression, a click, a review).
//
// The fields are the SDK's, copied as it gave them: revenue in US dollars, every other field text. The
// waterfall info is the SDK's description of the mediation waterfall, kept as its text and passed on to the
// analytics events unchanged; nothing here reads it.
#pragma once

#include <string>

namespace framework {

struct MaxAdInfo {
    std::string placement;
    double revenue = 0; // US dollars for this one impression
    std::string creativeIdentifier;
    std::string networkName;
    std::string networkPlacement;
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string revenuePrecision;
    std::string waterfallInfo;
};

}
