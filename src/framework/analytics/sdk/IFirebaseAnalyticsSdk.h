// IFirebaseAnalyticsSdk, IFirebaseReadiness: Firebase Analytics as the application uses it (collection on or
// off, events with typed parameters, user properties), and whether the Firebase app is ready for it.
//
// Readiness belongs to the Firebase start-up (its manager says when the dependencies are fixed and the app
// is made); the analytics backend only reads it and hears of its changes.
#pragma once

#include "rx/Subscription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace framework {

struct FirebaseParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;

    bool operator==(const FirebaseParameter&) const = default;
};

class IFirebaseAnalyticsSdk {
public:
    virtual ~IFirebaseAnalyticsSdk() = default;

    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
    virtual void setUserProperty(const std::string& name, const std::string& property) = 0;
};

class IFirebaseReadiness {
public:
    virtual ~IFirebaseReadiness() = default;

    virtual bool isReady() const = 0;
    // Later changes only (not the current value).
    virtual rx::Subscription subscribeReadyChanges(std::function<void(const bool&)> observer) = 0;
};

}
