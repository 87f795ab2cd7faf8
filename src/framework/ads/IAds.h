// IAds: what game code asks of advertising: rewarded videos, interstitials, the banner, cooldowns, and the
// events of every show.
//
// For a rewarded video exactly one of these happens per request: onError("-1") at once (nothing shown), the
// debug switch answers at once, a configuration error comes back (no cooldown fits the request), or a video
// is shown and onFinishedSuccess follows when the reward is earned, onClosed when it closes, onCanceled when
// it closed without reward, and onError with the network's error text when it fails to display. For an
// interstitial the result says whether a show began; onClosed follows when it closes and onError with the
// network's error text when it fails to display. Main thread only.
#pragma once

#include "AdType.h"

#include "framework/analytics/AnalyticsStatus.h"

#include "engine/Result.h"

#include "rx/Subscription.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The events without arguments; the availability change carries a flag and has its own subscription.
enum class AdEvent {
    RewardedVideoAdShowFailed,
    RewardedVideoAdRequested,
    RewardedVideoAdStarted,
    RewardedVideoAdRewarded,
    RewardedVideoAdClicked,
    RewardedVideoAdCanceled,
    RewardedVideoAdClosed,
    InterstitialAdRequested,
    InterstitialAdClicked,
    InterstitialAdClosed,
    InterstitialAdShowFailed,
    InterstitialAdLoadFailed, // raised by the manager; adapters and tools may listen, game code has no use for it
    BannerAdClicked,
    BannerLoaded,
};

std::string_view adEventName(AdEvent event);

class IAds {
public:
    using Action = std::function<void()>;
    using ErrorAction = std::function<void(const std::string&)>;

    virtual ~IAds() = default;

    virtual rx::Subscription subscribeRewardedVideoAvailabilityChanged(std::function<void(bool)> observer) = 0;
    virtual rx::Subscription subscribe(AdEvent event, Action observer) = 0;

    virtual bool isSkipRewardedVideo() const = 0;
    virtual void setIsSkipRewardedVideo(bool skip) = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual bool isSkipInterstitial() const = 0;
    virtual void setIsSkipInterstitial(bool skip) = 0;
    virtual bool isInterstitialAvailable() = 0;
    virtual bool isBannerLoaded() const = 0;

    // The error is a configuration fault: no cooldown entry fits (see AbstractAdManager::getAdCooldown).
    virtual engine::Result<void> tryShowRewardedVideo(Action onClosed, Action onFinishedSuccess, Action onCanceled, ErrorAction onError,
        const std::string& placement, std::optional<std::string> cooldownId = std::nullopt)
        = 0;
    // true when a show began; the error as above.
    virtual engine::Result<bool> showInterstitial(Action onClosed = {}, ErrorAction onError = {}, const std::string& placement = {},
        std::optional<std::string> cooldownId = std::nullopt)
        = 0;
    virtual bool displayBanner() = 0;
    virtual void hideBanner() = 0;

    // Restarts one cooldown, despite the name.
    virtual void clearCooldown(const std::optional<std::string>& cooldownId) = 0;
    virtual void clearCooldowns(AdType adType) = 0;
    // Completes one cooldown now.
    virtual void stopCooldown(const std::optional<std::string>& cooldownId) = 0;
    virtual void stopCooldowns(AdType adType) = 0;
    virtual bool isCooldownCompleted(const std::string& cooldownId) = 0;
    // Obsolete: clearCooldowns(AdType::Inter) and stopCooldowns(AdType::Inter), kept for older callers.
    virtual void clearInterstitialTimer() = 0;
    virtual void stopInterstitialCooldown() = 0;

    virtual void onShareAdsDataValueSet(AnalyticsStatus status) = 0;
};

}
