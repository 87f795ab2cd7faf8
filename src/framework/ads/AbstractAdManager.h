// AbstractAdManager: IAds for any ad network: the show flows with their checks and cooldowns, the callbacks
// of the ad on screen, the analytics of every show, and the notifications an adapter calls when its SDK
// reports. Loading, readiness, showing and the banner are the adapter's hooks.
//
// One flow per ad type, the placement and cooldown id shared by both:
//   state      | on                                   | next       | effects
//   -----------+--------------------------------------+------------+-------------------------------------------
//   idle       | accepted request                     | requested  | callbacks kept, placement and cooldown set,
//              |                                      |            | "ad_*_start", Requested raised, shown
//   requested  | opened (rewarded)                    | shown      | Started raised, rewarded flag cleared
//   shown      | rewarded (rewarded)                  | rewarded   | "ad_rewarded_show", success called once
//   shown /    | closed                               | idle       | cooldown restarted (and every Inter one
//   rewarded   |                                      |            | after a video when configured), closed
//              |                                      |            | called once; a video without reward sends
//              |                                      |            | "ad_rewarded_cancel" and calls cancelled
//   any        | show failed                          | idle       | "ad_*_fail", error called once with the text
// A refused request leaves the flow idle: onError("-1") for a video, false for an interstitial.
//
// Every event goes through IAnalytics with the Default backends and the default parameters; "placement" is
// added only when it is not empty. Main thread only; the reload timer runs on the main loop.
#pragma once

#include "AbstractAdConfig.h"
#include "AdCooldown.h"
#include "IAds.h"
#include "IAdsStateChecker.h"

#include "framework/analytics/IAnalytics.h"
#include "framework/composition/Lifecycle.h"

#include "rx/MainLoop.h"
#include "rx/Subject.h"

#include <array>
#include <map>
#include <memory>

namespace framework {

class AbstractAdManager : public IAds, public IInitializable, public IDisposable {
public:
    AbstractAdManager(std::shared_ptr<AbstractAdConfig> adsConfig, std::shared_ptr<IAnalytics> analytics,
        std::shared_ptr<IAdsStateChecker> adsStateChecker, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<AnalyticsStatus> sendStatus = nullptr);
    ~AbstractAdManager() override;

    rx::Subscription subscribeRewardedVideoAvailabilityChanged(std::function<void(bool)> observer) override;
    rx::Subscription subscribe(AdEvent event, Action observer) override;

    bool isSkipRewardedVideo() const override { return m_isSkipRewardedVideo; }
    void setIsSkipRewardedVideo(bool skip) override { m_isSkipRewardedVideo = skip; }
    bool isRewardedVideoAvailable() override { return isRewardedVideoReady(); }
    bool isSkipInterstitial() const override { return m_isSkipInterstitial; }
    void setIsSkipInterstitial(bool skip) override { m_isSkipInterstitial = skip; }
    bool isInterstitialAvailable() override { return isInterstitialReady(); }
    bool isBannerLoaded() const override { return m_isBannerLoaded; }

    engine::Result<void> tryShowRewardedVideo(Action onClosed, Action onFinishedSuccess, Action onCanceled, ErrorAction onError,
        const std::string& placement, std::optional<std::string> cooldownId = std::nullopt) override;
    engine::Result<bool> showInterstitial(Action onClosed = {}, ErrorAction onError = {}, const std::string& placement = {},
        std::optional<std::string> cooldownId = std::nullopt) override;
    bool displayBanner() override;

    void clearCooldown(const std::optional<std::string>& cooldownId) override;
    void clearCooldowns(AdType adType) override;
    void stopCooldown(const std::optional<std::string>& cooldownId) override;
    void stopCooldowns(AdType adType) override;
    bool isCooldownCompleted(const std::string& cooldownId) override;
    void clearInterstitialTimer() override { clearCooldowns(AdType::Inter); }
    void stopInterstitialCooldown() override { stopCooldowns(AdType::Inter); }

    void onShareAdsDataValueSet(AnalyticsStatus status) override { m_sendStatus = status; }
    AnalyticsStatus sendStatus() const { return m_sendStatus; }
    bool isShareAdsData() const { return isEnabled(m_sendStatus); }

    void initialize() override;
    void dispose() override { }

    virtual std::string adSystemName() const = 0;

    // Sends eventName with the fail reason and the placement; the state checker uses it for its refusals.
    void onAdFailedEvent(const std::string& eventName, const std::string& errorCode, const std::string& placement);

    // The cooldown a show of adType uses. With an id: that cooldown, or nullptr (logged) when it is missing
    // or of another type. Without one: the only cooldown of the type; none or several is an error.
    engine::Result<AdCooldown*> getAdCooldown(AdType adType, const std::optional<std::string>& cooldownId);

    const std::string& placement() const { return m_placement; }
    const std::string& currentCooldown() const { return m_currentCooldown; }
    std::int32_t interstitialReloadAttempts() const { return m_interstitialReloadAttempts; }

protected:
    // Adapter hooks. The base of showRewardedVideo/onShowInterstitial raises the Requested event; an adapter
    // calls it, then shows the ad.
    virtual void showRewardedVideo();
    virtual void onShowInterstitial();
    virtual void showBanner() = 0;
    virtual void loadInterstitial() = 0;
    virtual void loadBanner() = 0;
    virtual bool isRewardedVideoReady() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void onInitialize() = 0;

    // Notifications the adapter calls when its SDK reports, on the main thread.
    void rewardedVideoAvailabilityChangedEvent(bool isAvailable);
    void rewardedVideoAdOpenedEvent();
    void rewardedVideoAdClickedEvent();
    void rewardedVideoAdClosedEvent();
    void rewardedVideoAdRewardedEvent();
    void rewardedVideoAdShowFailedEvent(const std::string& errorCode);
    void interstitialAdLoadFailedEvent();
    void interstitialAdShowFailedEvent(const std::string& errorCode);
    void callEventInterstitialAdShowFailed();
    void interstitialAdClosedEvent();
    void interstitialAdReadyEvent();
    void interstitialAdClickedEvent();
    void bannerAdLoadedEvent();
    void bannerAdClickedEvent();
    void bannerAdLoadFailedEvent(const std::string& errorCode);

    const AbstractAdConfig& adsConfig() const { return *m_adsConfig; }
    rx::MainLoop& loop() { return *m_loop; }
    void clearBannerLoaded() { m_isBannerLoaded = false; }

private:
    void raise(AdEvent event);
    void send(const std::string& eventName, const std::string& placement);
    void restart(const std::string& cooldownId);

    std::shared_ptr<AbstractAdConfig> m_adsConfig;
    std::shared_ptr<IAnalytics> m_analytics;
    std::shared_ptr<IAdsStateChecker> m_adsStateChecker;
    std::shared_ptr<rx::MainLoop> m_loop;
    AnalyticsStatus m_sendStatus { AnalyticsStatus::Enabled };

    bool m_isSkipRewardedVideo { false };
    bool m_isSkipInterstitial { false };
    std::string m_placement;
    std::string m_currentCooldown;
    bool m_isBannerLoaded { false };
    bool m_rewardedVideoAdRewarded { false };

    Action m_onRewardedVideoAdClosedCommonAction;
    Action m_onRewardedVideoAdFinishedSuccessAction;
    Action m_onRewardedVideoAdCanceledAction;
    ErrorAction m_onRewardedVideoAdErrorAction;
    Action m_onInterstitialAdClosedCommonAction;
    ErrorAction m_onInterstitialAdErrorAction;

    std::int32_t m_interstitialReloadAttempts { 0 };
    rx::Subscription m_interReload;

    // Ordered by id; cooldowns are looked up by id and walked per type.
    std::map<std::string, std::unique_ptr<AdCooldown>> m_cooldowns;

    rx::Subject<bool> m_availabilityChanged;
    std::array<rx::Subject<rx::Unit>, static_cast<std::size_t>(AdEvent::BannerLoaded) + 1> m_events;
};

}
