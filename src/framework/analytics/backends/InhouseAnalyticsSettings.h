// InhouseAnalyticsSettings: where the in-house collection endpoint is and the key it is reached with.
//
// Settings of the installed game, never compiled in and never logged: the application reads them from its
// environment. Both addresses end in the path "/events"; the development one is kept but not used. An empty
// address leaves the endpoint's SDK to refuse (or keep) what it is given.
#pragma once

#include "framework/ads/CrossPlatformKey.h"

#include <string>

namespace framework {

struct InhouseAnalyticsSettings {
    CrossPlatformKey AmplitudeKey;
    std::string ProdUrl;
    std::string DevUrl;
};

}
