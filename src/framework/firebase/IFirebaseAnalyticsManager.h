// IFirebaseAnalyticsManager: the Firebase analytics backend as the start-up waiter sees it: the one call
// that starts it once the Firebase start-up is done.
#pragma once

namespace framework {

class IFirebaseAnalyticsManager {
public:
    virtual ~IFirebaseAnalyticsManager() = default;
    virtual void init() = 0;
};

}
