// LocalFirebaseAnalyticsSdk: the desktop stand-in for Firebase Analytics; every call is a line of its
// "firebase" log. While collection is off an event is written with "collected": false, as Firebase would
// drop it.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/sdk/IFirebaseAnalyticsSdk.h"

#include <map>
#include <memory>

namespace sdk {

class LocalFirebaseAnalyticsSdk final : public framework::IFirebaseAnalyticsSdk {
public:
    explicit LocalFirebaseAnalyticsSdk(std::shared_ptr<AnalyticsCallLog> log);

    void setAnalyticsCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name, const std::vector<framework::FirebaseParameter>& parameters) override;
    void setUserProperty(const std::string& name, const std::string& property) override;

    AnalyticsCallLog& log() { return *m_log; }
    bool collectionEnabled() const { return m_collectionEnabled; }
    const std::map<std::string, std::string>& userProperties() const { return m_userProperties; }

private:
    std::shared_ptr<AnalyticsCallLog> m_log;
    std::map<std::string, std::string> m_userProperties;
    bool m_collectionEnabled { true };
};

}
