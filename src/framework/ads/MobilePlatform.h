// MobilePlatform: which of the two phone platforms' settings this build follows.
//
// Settings given per platform (CrossPlatformKey, the revenue-batch flags) have an Android side and an iOS
// side. Android builds take the Android side; every other build, the desktop one included, takes the iOS side.
#pragma once

namespace framework {

enum class MobilePlatform { Android, Ios };

#ifdef __ANDROID__
inline constexpr MobilePlatform kBuildMobilePlatform = MobilePlatform::Android;
#else
inline constexpr MobilePlatform kBuildMobilePlatform = MobilePlatform::Ios;
#endif

}
