// AppsFlyerConfig: how the AppsFlyer SDK is brought up: the developer key per platform, the application id
// (the package name on Android, the store id elsewhere) and the SDK's debug mode.
//
// The developer key is a setting of the installed game (never compiled in, never logged).
#pragma once

#include "framework/ads/CrossPlatformKey.h"

#include <string>

namespace framework {

struct AppId {
    std::string m_androidPackageName;
    std::string m_appStoreAppId;

    const std::string& value() const
    {
#ifdef __ANDROID__
        return m_androidPackageName;
#else
        return m_appStoreAppId;
#endif
    }
};

struct AppsFlyerConfig {
    CrossPlatformKey Key;
    framework::AppId AppId;
    bool m_isDebugging { false };
};

}
