// MediationScript: how the desktop stand-in of the mediation SDK answers: which loads fill, how long they
// take, which shows fail, what an impression pays and which networks serve it, how long each placard stays.
//
//   { "fill_rate": 1, "load_latency_seconds": 0.5, "load_error": "NoFill", "display_failure_rate": 0,
//     "display_error": "AdDisplayFailed", "revenue_per_impression": 0.0125,
//     "network_names": [ "AppLovin", "Stand-in Exchange" ], "interstitial_close_after_seconds": 3,
//     "rewarded_seconds": 5, "reachable": true, "auto_close": false, "sdk_key": "...",
//     "rewarded_ad_unit": "...", "interstitial_ad_unit": "...", "banner_ad_unit": "..." }
//
// Every field may be left out (it keeps the value below); unknown fields are refused. Rates are 0 to 1 and
// are met exactly, without chance: a rate of 0.5 fills every second load. The reader takes outside input:
// it refuses anything else with an error naming the file and the field, and never throws. The key and the
// ad unit ids are the installation's settings for the ad adapter (the environment may replace them); an
// empty key means no ads at all. A QA mode
// (--ads=fill|nofill|fail|slow) applies its own values on top.
#pragma once

#include "framework/ads/applovin/IMaxSdk.h"

#include "engine/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct MediationScript {
    double fillRate { 1 };
    double loadLatencySeconds { 0.5 };
    framework::MaxErrorCode loadError { framework::MaxErrorCode::NoFill };
    double displayFailureRate { 0 };
    framework::MaxErrorCode displayError { framework::MaxErrorCode::AdDisplayFailed };
    double revenuePerImpression { 0.0125 };
    std::vector<std::string> networkNames { "AppLovin" };
    double interstitialCloseAfterSeconds { 3 };
    double rewardedSeconds { 5 };
    // Whether the simulated device reports a network route; without one the internet probe decides.
    bool reachable { true };
    // Placards close themselves once they may (after the countdown, the reward paid): for unattended runs.
    bool autoClose { false };
    std::string sdkKey;
    std::string rewardedAdUnit;
    std::string interstitialAdUnit;
    std::string bannerAdUnit;
};

enum class AdsMode { Fill, NoFill, Fail, Slow };

inline constexpr double kLongestSeconds = 600;
inline constexpr double kSlowLatencySeconds = 20;

// `source` names the text in errors ("data/ads/mediation.json").
engine::Result<MediationScript> parseMediationScript(std::string_view text, const std::string& source);
engine::Result<MediationScript> readMediationScript(const std::filesystem::path& file);
std::string writeMediationScript(const MediationScript& script);

engine::Result<AdsMode> adsModeOf(std::string_view name);
std::string_view adsModeName(AdsMode mode);
// fill: every load fills; nofill: none does; fail: loads fill and every show fails; slow: loads take 20 s.
MediationScript applyMode(MediationScript script, AdsMode mode);

}
