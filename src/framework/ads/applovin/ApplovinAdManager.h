// ApplovinAdManager: the ad manager over the mediation SDK (IMaxSdk): it starts the SDK, loads rewarded
// videos, interstitials and the banner while the device is online, retries failed loads with back-off,
// passes the player's consent on, and turns every SDK report into the base class's notification.
//
// Per full-screen format (rewarded, interstitial):
//   state     | on                           | next      | effects
//   ----------+------------------------------+-----------+----------------------------------------------------
//   idle      | SDK initialised              | loading   | rewarded: availability false, load at once;
//             |                              |           | interstitial: after the connectivity wait
//   loading   | loaded                       | loaded    | retry count 0; rewarded: availability true,
//             |                              |           | interstitial: ready notification
//   loading   | load failed                  | retrying  | count + 1, a one-shot timer of 2^min(6, count) s of
//             |                              |           | game time (rewarded: after the connectivity wait;
//             |                              |           | interstitial: none past the cap, logged)
//   retrying  | timer fires                  | loading   | rewarded loads at once, interstitial waits online
//   loaded    | shown                        | showing   | pause listener off
//   showing   | hidden / display failed      | loading   | base notification, next load, pause listener on
// The banner: created (which loads it) after the connectivity wait, at the top or bottom centre, with a
// transparent background; a load failure is left for the next displayBanner() to retry.
//
// Connectivity wait: online when the system reports a route (INetworkReachability), otherwise the
// internet probe decides; while offline it asks again every 10 s of real time. Nothing is reported meanwhile.
// Revenue, clicks and ad-review reports go to ApplovinRevenueReporter; a pause while the pause listener runs
// sends the revenue batch. SDK reports, timers and probes all arrive on the main loop.
#pragma once

#include "ApplovinAdConfig.h"
#include "ApplovinRevenueReporter.h"
#include "IMaxSdk.h"
#include "RoasValueSender.h"

#include "framework/ads/AbstractAdManager.h"
#include "framework/composition/Inject.h"
#include "framework/utils/INetworkReachability.h"
#include "framework/utils/NetworkExtension.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class ApplovinAdManager : public AbstractAdManager {
public:
    using Inject = framework::Inject<ApplovinAdConfig, IAnalytics, IAdsStateChecker, rx::MainLoop, IMaxSdk, NetworkExtension,
        Optional<INetworkReachability>, OptionalWithId<std::string, "appsflyer_id">, ApplovinRevenueReporter, RoasValueSender>;
    using Interfaces = framework::Interfaces<IAds, AbstractAdManager, IInitializable, IDisposable>;

    // What the developer overlay shows of one ad unit.
    enum class UnitState { Idle, WaitingForNetwork, Loading, Loaded, Retrying, Showing, Failed };
    struct UnitStatus {
        UnitState state { UnitState::Idle };
        std::uint32_t retryAttempt { 0 };
        double retryDueAt { 0 }; // game time, while Retrying
    };
    static constexpr std::size_t kRecentReports = 8;

    ApplovinAdManager(std::shared_ptr<ApplovinAdConfig> config, std::shared_ptr<IAnalytics> analytics,
        std::shared_ptr<IAdsStateChecker> adsStateChecker, std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<IMaxSdk> sdk,
        std::shared_ptr<NetworkExtension> network, std::shared_ptr<INetworkReachability> reachability,
        std::shared_ptr<std::string> appsflyerId, std::shared_ptr<ApplovinRevenueReporter> revenueReporter,
        std::shared_ptr<RoasValueSender> roasValueSender);
    ~ApplovinAdManager() override;

    std::string adSystemName() const override { return "Applovin"; }
    void hideBanner() override;
    void onShareAdsDataValueSet(AnalyticsStatus status) override;

    // The boot's third waiter starts the SDK here.
    void initializeSdk();

    // The seconds of the n-th consecutive retry: 2, 4, 8, 16, 32, then 64 for ever.
    static double retryDelaySeconds(std::uint32_t attempt);
    static constexpr std::int32_t kDelayMiliseconds = 10000;

    const UnitStatus& status(MaxAdFormat format) const { return m_status[index(format)]; }
    std::uint32_t rewardedAdRetryAttempt() const { return m_rewardedAdRetryAttempt; }
    std::uint32_t interstitialRetryAttempt() const { return m_interstitialRetryAttempt; }
    bool pauseListenerActive() const { return m_pauseListener.active(); }
    // The last SDK reports, oldest first, as "REWARDED loaded" / "INTER load failed NoFill".
    std::vector<std::string> recentReports() const;
    const ApplovinAdConfig& config() const { return *m_config; }

protected:
    void showRewardedVideo() override;
    void onShowInterstitial() override;
    void showBanner() override;
    void loadInterstitial() override;
    void loadBanner() override;
    bool isRewardedVideoReady() override;
    bool isInterstitialReady() override;
    void onInitialize() override;

private:
    MaxBannerPosition wantedBannerPosition() const;
    void placeBanner();
    struct Wait;

    static std::size_t index(MaxAdFormat format) { return static_cast<std::size_t>(format); }
    void on(MaxAdFormat format, MaxAdReport report, void (ApplovinAdManager::*handler)(const MaxReportInfo&));
    void note(const MaxReportInfo& info);
    void setState(MaxAdFormat format, UnitState state) { m_status[index(format)].state = state; }

    void onSdkInitialized();
    void loadRewardedVideo();
    void whenOnline(MaxAdFormat format, std::function<void()> then);
    void checkConnectivity(std::uint64_t waitId);
    Wait* findWait(std::uint64_t waitId);
    void finishWait(std::uint64_t waitId);
    void startPauseListener();
    void stopPauseListener() { m_pauseListener.dispose(); }

    void onRewardedLoaded(const MaxReportInfo& info);
    void onRewardedLoadFailed(const MaxReportInfo& info);
    void onRewardedDisplayed(const MaxReportInfo& info);
    void onRewardedDisplayFailed(const MaxReportInfo& info);
    void onRewardedClicked(const MaxReportInfo& info);
    void onRewardedHidden(const MaxReportInfo& info);
    void onRewardedReceived(const MaxReportInfo& info);
    void onInterstitialLoaded(const MaxReportInfo& info);
    void onInterstitialLoadFailed(const MaxReportInfo& info);
    void onInterstitialDisplayed(const MaxReportInfo& info);
    void onInterstitialDisplayFailed(const MaxReportInfo& info);
    void onInterstitialClicked(const MaxReportInfo& info);
    void onInterstitialHidden(const MaxReportInfo& info);
    void onBannerLoaded(const MaxReportInfo& info);
    void onBannerLoadFailed(const MaxReportInfo& info);
    void onBannerClicked(const MaxReportInfo& info);
    void subscribeRevenue();
    void reportClick(const MaxReportInfo& info);

    std::shared_ptr<ApplovinAdConfig> m_config;
    std::shared_ptr<IMaxSdk> m_sdk;
    std::shared_ptr<NetworkExtension> m_network;
    std::shared_ptr<INetworkReachability> m_reachability;
    std::string m_appsflyerId;
    std::shared_ptr<ApplovinRevenueReporter> m_revenueReporter;
    std::shared_ptr<RoasValueSender> m_roasValueSender;

    std::uint32_t m_rewardedAdRetryAttempt { 0 };
    std::uint32_t m_interstitialRetryAttempt { 0 };
    std::int32_t m_delayMiliseconds { kDelayMiliseconds };
    rx::Subscription m_reloadRewardedAd;
    rx::Subscription m_reloadInterstitial;
    rx::Subscription m_pauseListener;
    rx::CompositeSubscription m_sdkSubscriptions;
    // Where the banner was made or last moved to; none before it is made.
    std::optional<MaxBannerPosition> m_bannerPosition;
    std::vector<std::unique_ptr<Wait>> m_waits;
    std::uint64_t m_nextWait { 1 };

    std::array<UnitStatus, 4> m_status {};
    std::array<std::string, kRecentReports> m_recent {};
    std::size_t m_recentNext { 0 };
    std::size_t m_recentCount { 0 };
};

}
