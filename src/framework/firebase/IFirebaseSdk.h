// IFirebaseSdk: the operations of the Firebase SDKs the start-up uses (core app, Crashlytics, Messaging,
// Installations, Analytics' instance id, Remote Config), as the platform offers them.
//
// Every answer comes through its callback on the main thread, never inside the call that asked for it.
// src/sdk holds the stand-in the desktop game runs on.
#pragma once

#include "engine/Result.h"

#include <functional>
#include <string>
#include <string_view>

namespace framework {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

constexpr std::string_view dependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

// How the last fetch ended.
enum class FetchStatus { Success, Failure, Pending };

class IFirebaseSdk {
public:
    using TextCallback = std::function<void(engine::Result<std::string>)>;

    virtual ~IFirebaseSdk() = default;

    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Makes the default app; an error says why it cannot be had.
    virtual engine::Result<void> obtainDefaultApp() = 0;
    // Only errors are logged by the SDK from here on.
    virtual void setLogLevelError() = 0;
    virtual void setCrashlyticsCollectionEnabled(bool enabled) = 0;
    // Device token and analytics instance id are asked for on Android only.
    virtual bool isAndroid() const = 0;

    virtual void requestInstallationToken(bool forceRefresh, TextCallback done) = 0;
    virtual void requestDeviceToken(TextCallback done) = 0;
    virtual void requestAnalyticsInstanceId(TextCallback done) = 0;

    // Fetches the remote template; a cache expiration of zero always asks the source.
    virtual void fetchRemoteConfig(double cacheExpirationSeconds, std::function<void(FetchStatus)> done) = 0;
    // Makes the fetched values the active ones.
    virtual void activateRemoteConfig(std::function<void(bool activated)> done) = 0;
    // The active text of the key; empty when the active values have none.
    virtual std::string remoteConfigValue(const std::string& key) const = 0;
};

}
