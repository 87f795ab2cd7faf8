// CrossPlatformKey: one identifier (an SDK key, an ad unit) given once per platform.
//
// The Android value is used on Android builds and the iOS value everywhere else, the desktop build included,
// so a desktop configuration fills the iOS side.
#pragma once

#include <string>

namespace framework {

struct CrossPlatformKey {
    std::string m_androidKey;
    std::string m_iosKey;

    const std::string& key() const
    {
#ifdef __ANDROID__
        return m_androidKey;
#else
        return m_iosKey;
#endif
    }
};

}
