// MediationSdk: the desktop stand-in of the mediation SDK (framework::IMaxSdk): ads are simulated locally as
// its MediationScript says, and shown to the player as test-ad placards drawn with the engine's UI
// (AdPlacard), which name the ad unit and no network.
//
// Every report is delivered on the main loop, in game time, never inside the call that caused it: a load
// answers after the script's latency (filled, or failed with its load error), a show on the next frame.
// Per ad unit:
//   state    | on                         | next     | reports
//   ---------+----------------------------+----------+-------------------------------------------------------
//   empty    | load                       | loading  | after the latency: Loaded (filled) or LoadFailed
//   loading  | fill                       | ready    |
//   ready    | show, the display succeeds | showing  | Displayed, RevenuePaid, AdReviewCreativeIdGenerated
//   ready    | show, the display fails    | empty    | DisplayFailed (the script's display error)
//   empty    | show                       | empty    | DisplayFailed FullscreenAdNotReady
//   showing  | rewarded countdown ends    | showing  | RewardReceived
//   showing  | close tapped               | empty    | Hidden
// The placards are objects kept across scene loads under "AdPlacards", on a canvas above every panel:
//   "InterstitialPlacard"  its close control "InterstitialPlacardClose" appears after the countdown
//   "RewardedPlacard"      "RewardedPlacardClose" is there from the start (as a skip); closing before the
//                          countdown ends pays nothing
//   "BannerStrip"          a thin strip at the top or bottom edge, below every control; a tap is a click
// With the script's autoClose a placard closes itself as soon as it may (after the countdown, the reward
// paid), for unattended runs. It also answers whether the simulated device has a network route.
//
// A full-screen ad covers the game as a phone's ad screen does: while a placard is up the application is
// paused (the World's pause report, as the platform gives it) and the game's clock stands still (its time
// scale 0: the level's countdown, springs, physics and timers in game time wait); the placard counts its
// seconds on the unscaled clock. Both come back as the placard closes.
#pragma once

#include "MediationScript.h"

#include "framework/ads/applovin/IMaxSdk.h"
#include "framework/utils/INetworkReachability.h"

#include "engine/Handle.h"

#include "rx/MainLoop.h"
#include "rx/Subject.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UiRect;
class UiText;
}

namespace sdk {

class AdPlacard;

class MediationSdk final : public framework::IMaxSdk, public framework::INetworkReachability, public std::enable_shared_from_this<MediationSdk> {
public:
    static constexpr const char* kRootName = "AdPlacards";
    static constexpr int kSortOrder = 100;
    static constexpr float kBannerHeight = 100;
    static constexpr const char* kPlacards[] = { "InterstitialPlacard", "RewardedPlacard" };
    static constexpr const char* kCloseControls[] = { "InterstitialPlacardClose", "RewardedPlacardClose" };

    MediationSdk(std::shared_ptr<rx::MainLoop> loop, MediationScript script);
    ~MediationSdk() override;

    const MediationScript& script() const { return m_script; }
    void setScript(MediationScript script) { m_script = std::move(script); }

    rx::Subscription subscribeSdkInitialized(std::function<void()> observer) override;
    rx::Subscription subscribe(framework::MaxAdFormat format, framework::MaxAdReport report, ReportObserver observer) override;

    void setSdkKey(const std::string& key) override { m_sdkKey = key; }
    void setUserId(const std::string& userId) override { m_userId = userId; }
    void initializeSdk() override;
    bool isInitialized() const override { return m_initialized; }
    void setVerboseLogging(bool enabled) override { m_verbose = enabled; }
    void setHasUserConsent(bool consent) override { m_hasUserConsent = consent; }
    void setDoNotSell(bool doNotSell) override { m_doNotSell = doNotSell; }

    void loadRewardedAd(const std::string& adUnitId) override { load(framework::MaxAdFormat::Rewarded, adUnitId); }
    bool isRewardedAdReady(const std::string& adUnitId) override { return ready(framework::MaxAdFormat::Rewarded, adUnitId); }
    void showRewardedAd(const std::string& adUnitId) override { show(framework::MaxAdFormat::Rewarded, adUnitId); }
    void loadInterstitial(const std::string& adUnitId) override { load(framework::MaxAdFormat::Interstitial, adUnitId); }
    bool isInterstitialReady(const std::string& adUnitId) override { return ready(framework::MaxAdFormat::Interstitial, adUnitId); }
    void showInterstitial(const std::string& adUnitId) override { show(framework::MaxAdFormat::Interstitial, adUnitId); }

    void createBanner(const std::string& adUnitId, framework::MaxBannerPosition position) override;
    void updateBannerPosition(const std::string& adUnitId, framework::MaxBannerPosition position) override;
    void setBannerBackgroundColor(const std::string& adUnitId, framework::MaxColor color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;

    bool isReachable() const override { return m_script.reachable; }

    // What tests and the overlay read.
    const std::string& sdkKey() const { return m_sdkKey; }
    const std::string& userId() const { return m_userId; }
    bool verboseLogging() const { return m_verbose; }
    bool hasUserConsent() const { return m_hasUserConsent; }
    bool doNotSell() const { return m_doNotSell; }
    int loadRequests(framework::MaxAdFormat format) const { return m_loadRequests[index(format)]; }
    bool placardUp() const;
    bool bannerVisible() const;
    framework::MaxBannerPosition bannerPosition() const { return m_bannerPosition; }
    // The placard's close control, for code that answers placards as a player would (null when none is up).
    engine::GameObject* closeControl() const;

private:
    struct Unit {
        enum class State { Empty, Loading, Ready, Showing } state { State::Empty };
        framework::MaxAdInfo info;
        std::uint64_t generation { 0 };
    };
    using Key = std::pair<framework::MaxAdFormat, std::string>;

    static std::size_t index(framework::MaxAdFormat format) { return static_cast<std::size_t>(format); }
    static std::size_t slot(framework::MaxAdFormat format, framework::MaxAdReport report)
    {
        return index(format) * kReports + static_cast<std::size_t>(report);
    }
    static constexpr std::size_t kReports = 9;

    void load(framework::MaxAdFormat format, const std::string& adUnitId);
    bool ready(framework::MaxAdFormat format, const std::string& adUnitId) const;
    void show(framework::MaxAdFormat format, const std::string& adUnitId);
    framework::MaxAdInfo nextImpression(framework::MaxAdFormat format, const std::string& adUnitId);
    void report(framework::MaxReportInfo info);
    void later(double seconds, framework::MaxReportInfo info);
    void after(double seconds, std::function<void()> action);
    void reportImpression(framework::MaxAdFormat format, const std::string& adUnitId, const framework::MaxAdInfo& info);
    void placardClosed(framework::MaxAdFormat format, const std::string& adUnitId);
    void rewardEarned(const std::string& adUnitId);
    engine::GameObject& root();
    AdPlacard& placard(framework::MaxAdFormat format);
    void holdGame(bool hold);
    void placeStrip(engine::UiRect& rect) const;

    std::shared_ptr<rx::MainLoop> m_loop;
    MediationScript m_script;
    std::string m_sdkKey;
    std::string m_userId;
    bool m_initialized { false };
    bool m_verbose { false };
    bool m_hasUserConsent { false };
    bool m_doNotSell { false };

    rx::Subject<rx::Unit> m_sdkInitialized;
    std::array<rx::Subject<framework::MaxReportInfo>, 4 * kReports> m_reports;
    std::map<Key, Unit> m_units;
    std::array<int, 4> m_loadRequests {};
    double m_fillCredit { 0 };
    double m_failureCredit { 0 };
    std::uint64_t m_impressions { 0 };
    struct Pending {
        double due;
        rx::Subscription timer;
    };
    std::vector<Pending> m_pending;

    engine::Ref<engine::GameObject> m_root;
    engine::Ref<AdPlacard> m_interstitial;
    engine::Ref<AdPlacard> m_rewarded;
    engine::Ref<engine::GameObject> m_banner;
    std::string m_bannerUnit;
    bool m_bannerLoaded { false };
    // The game held under a full-screen placard, and the time scale it had.
    bool m_holdingGame { false };
    float m_heldTimeScale { 1 };
    framework::MaxBannerPosition m_bannerPosition { framework::MaxBannerPosition::BottomCenter };
};

}
