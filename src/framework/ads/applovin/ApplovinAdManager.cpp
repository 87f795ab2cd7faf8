/*
 * Runs the ad SDK from its start to every show and turns its reports into base class
 * notifications, unit states and revenue records. onInitialize() must subscribe before
 * initializeSdk() is called, because the SDK's initialised report is what passes on consent and
 * begins the first loads. After that the reports drive the work: a failed full-screen load arms a
 * timer that loads again, and a rewarded video that closes or fails to display is followed by the
 * next load. Interstitial and banner loads, and the rewarded retry, first pass through m_waits,
 * which holds an action until the device is online. The retry counters, m_status and m_waits are
 * shared without locks, since everything runs on the main loop.
 */
#include "ApplovinAdManager.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace framework {

// One action held back until the device is online. Callbacks carry its id and not a pointer,
// because the wait may be finished and erased before they run. It owns its probe and retry timer,
// so erasing it ends them too.
struct ApplovinAdManager::Wait {
    std::uint64_t id { 0 };
    MaxAdFormat format { MaxAdFormat::Interstitial };
    std::function<void()> then;
    rx::Subscription probe;
    rx::Subscription retry;
};

// The base is built first and takes a copy of config, which leaves the parameter intact for the
// move into m_config; moving it into the base call would make m_config null. A missing appsflyerId
// becomes an empty string, and reachability may stay null, which checkConnectivity() tests for.
ApplovinAdManager::ApplovinAdManager(std::shared_ptr<ApplovinAdConfig> config, std::shared_ptr<IAnalytics> analytics,
    std::shared_ptr<IAdsStateChecker> adsStateChecker, std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<IMaxSdk> sdk,
    std::shared_ptr<NetworkExtension> network, std::shared_ptr<INetworkReachability> reachability,
    std::shared_ptr<std::string> appsflyerId, std::shared_ptr<ApplovinRevenueReporter> revenueReporter,
    std::shared_ptr<RoasValueSender> roasValueSender)
    : AbstractAdManager(config, std::move(analytics), std::move(adsStateChecker), std::move(loop))
    , m_config(std::move(config))
    , m_sdk(std::move(sdk))
    , m_network(std::move(network))
    , m_reachability(std::move(reachability))
    , m_appsflyerId(appsflyerId ? *appsflyerId : std::string {})
    , m_revenueReporter(std::move(revenueReporter))
    , m_roasValueSender(std::move(roasValueSender))
{
}

ApplovinAdManager::~ApplovinAdManager()
{
    // Waits and timers call back into this object; end them before its members go.
    m_waits.clear();
    m_sdkSubscriptions.dispose();
}

double ApplovinAdManager::retryDelaySeconds(std::uint32_t attempt)
{
    // The cap is on the exponent: attempt 3 gives 8 seconds, attempt 9 gives 2^6 = 64. Both
    // callers count the failure first, so they start from attempt 1.
    return std::pow(2.0, static_cast<double>(std::min<std::uint32_t>(6, attempt)));
}

void ApplovinAdManager::on(MaxAdFormat format, MaxAdReport report, void (ApplovinAdManager::*handler)(const MaxReportInfo&))
{
    // The report is noted before its handler runs, so recentReports() keeps the order of arrival
    // even if the handler sets off further reports.
    m_sdkSubscriptions.add(m_sdk->subscribe(format, report, [this, handler](const MaxReportInfo& info) {
        note(info);
        (this->*handler)(info);
    }));
}

void ApplovinAdManager::note(const MaxReportInfo& info)
{
    std::string line = std::string(maxAdFormatName(info.format)) + " " + std::string(maxAdReportName(info.report));
    if (info.report == MaxAdReport::LoadFailed || info.report == MaxAdReport::DisplayFailed)
        line += " " + maxErrorCodeName(info.error.code);
    // The array is a ring: once it is full, m_recentNext points at the oldest line, and that is
    // the one overwritten.
    m_recent[m_recentNext] = std::move(line);
    m_recentNext = (m_recentNext + 1) % kRecentReports;
    m_recentCount = std::min(m_recentCount + 1, kRecentReports);
}

std::vector<std::string> ApplovinAdManager::recentReports() const
{
    std::vector<std::string> lines;
    // After 3 reports next and count are both 3, so reading starts at (3 + 8 - 3) % 8 = 0; after
    // 10, next is 2 and count 8, so it starts at 2, the oldest line left. Adding kRecentReports
    // first keeps the unsigned value from dropping below zero.
    std::size_t first = (m_recentNext + kRecentReports - m_recentCount) % kRecentReports;
    for (std::size_t i = 0; i < m_recentCount; ++i)
        lines.push_back(m_recent[(first + i) % kRecentReports]);
    return lines;
}

void ApplovinAdManager::onInitialize()
{
    m_sdkSubscriptions.add(m_sdk->subscribeSdkInitialized([this] { onSdkInitialized(); }));
    on(MaxAdFormat::Rewarded, MaxAdReport::Clicked, &ApplovinAdManager::onRewardedClicked);
    on(MaxAdFormat::Rewarded, MaxAdReport::Displayed, &ApplovinAdManager::onRewardedDisplayed);
    on(MaxAdFormat::Rewarded, MaxAdReport::Hidden, &ApplovinAdManager::onRewardedHidden);
    on(MaxAdFormat::Rewarded, MaxAdReport::RewardReceived, &ApplovinAdManager::onRewardedReceived);
    on(MaxAdFormat::Rewarded, MaxAdReport::DisplayFailed, &ApplovinAdManager::onRewardedDisplayFailed);
    on(MaxAdFormat::Rewarded, MaxAdReport::Loaded, &ApplovinAdManager::onRewardedLoaded);
    on(MaxAdFormat::Rewarded, MaxAdReport::LoadFailed, &ApplovinAdManager::onRewardedLoadFailed);
    on(MaxAdFormat::Interstitial, MaxAdReport::Loaded, &ApplovinAdManager::onInterstitialLoaded);
    on(MaxAdFormat::Interstitial, MaxAdReport::LoadFailed, &ApplovinAdManager::onInterstitialLoadFailed);
    on(MaxAdFormat::Interstitial, MaxAdReport::DisplayFailed, &ApplovinAdManager::onInterstitialDisplayFailed);
    on(MaxAdFormat::Interstitial, MaxAdReport::Clicked, &ApplovinAdManager::onInterstitialClicked);
    on(MaxAdFormat::Interstitial, MaxAdReport::Hidden, &ApplovinAdManager::onInterstitialHidden);
    // Not one of the adapter's own reports, but the overlay shows when the placard went up.
    on(MaxAdFormat::Interstitial, MaxAdReport::Displayed, &ApplovinAdManager::onInterstitialDisplayed);
    on(MaxAdFormat::Banner, MaxAdReport::Loaded, &ApplovinAdManager::onBannerLoaded);
    on(MaxAdFormat::Banner, MaxAdReport::LoadFailed, &ApplovinAdManager::onBannerLoadFailed);
    on(MaxAdFormat::Banner, MaxAdReport::Clicked, &ApplovinAdManager::onBannerClicked);
    subscribeRevenue();
    // Remote values can arrive after the banner was made, so its position is checked again when
    // they are bound.
    m_sdkSubscriptions.add(m_config->subscribeBound([this] { placeBanner(); }));
    startPauseListener();
    clearCooldowns(AdType::Inter);
    clearCooldowns(AdType::Reward);
}

// These subscriptions do not go through on(), so revenue and ad-review reports do not appear in
// recentReports().
void ApplovinAdManager::subscribeRevenue()
{
    // The reporter runs the revenue handler, then the ROAS one where the format is collected.
    for (MaxAdFormat format : { MaxAdFormat::Interstitial, MaxAdFormat::Rewarded, MaxAdFormat::Banner, MaxAdFormat::MediumRectangle })
        m_sdkSubscriptions.add(m_sdk->subscribe(format, MaxAdReport::RevenuePaid, [this, format](const MaxReportInfo& info) {
            // The pointer refers into the report itself, so it holds for this call and no longer;
            // a report without an ad record passes null.
            m_revenueReporter->onRevenuePaid(format, info.adInfo ? &*info.adInfo : nullptr);
        }));
    for (MaxAdFormat format : { MaxAdFormat::Interstitial, MaxAdFormat::Rewarded, MaxAdFormat::Banner, MaxAdFormat::MediumRectangle })
        m_sdkSubscriptions.add(m_sdk->subscribe(format, MaxAdReport::AdReviewCreativeIdGenerated, [this](const MaxReportInfo& info) {
            m_revenueReporter->adReviewHandler(info.adUnitId, info.adReviewCreativeId, info.adInfo ? &*info.adInfo : nullptr);
        }));
}

void ApplovinAdManager::reportClick(const MaxReportInfo& info)
{
    m_revenueReporter->clickEvent(info.adInfo ? &*info.adInfo : nullptr);
}

void ApplovinAdManager::initializeSdk()
{
    // Without a key the SDK is not started, so its initialised report and the first loads that
    // hang on it do not come.
    if (m_config->maxSdkKey().empty()) {
        engine::Log::warning("Applovin max sdk key is empty");
        return;
    }
    // The key and the user id are handed over before the start call. The user id is empty when no
    // "appsflyer_id" was bound.
    m_sdk->setSdkKey(m_config->maxSdkKey());
    m_sdk->setUserId(m_appsflyerId);
    m_sdk->initializeSdk();
    if (m_config->verboseLogging())
        m_sdk->setVerboseLogging(true);
}

void ApplovinAdManager::onShareAdsDataValueSet(AnalyticsStatus status)
{
    AbstractAdManager::onShareAdsDataValueSet(status);
    // A status set before the SDK is ready stops at the base class here. onSdkInitialized() calls
    // this method again with sendStatus(), which is how an early choice still reaches the SDK.
    if (!m_sdk->isInitialized())
        return;
    m_sdk->setHasUserConsent(isShareAdsData());
    m_sdk->setDoNotSell(!isShareAdsData());
}

void ApplovinAdManager::onSdkInitialized()
{
    // Consent goes first so that the SDK already has it when the first ads are requested.
    onShareAdsDataValueSet(sendStatus());
    loadRewardedVideo();
    loadInterstitial();
    if (m_config->enableBannerOnStart())
        loadBanner();
}

void ApplovinAdManager::loadRewardedVideo()
{
    // Observers hear false at the start of each load, retries included, and hear true again from
    // onRewardedLoaded().
    rewardedVideoAvailabilityChangedEvent(false);
    // setState() changes the state alone, so during a reload the status still shows the retry
    // count; a successful load clears it.
    setState(MaxAdFormat::Rewarded, UnitState::Loading);
    m_sdk->loadRewardedAd(m_config->rewardedAdUnitId());
}

void ApplovinAdManager::loadInterstitial()
{
    whenOnline(MaxAdFormat::Interstitial, [this] {
        setState(MaxAdFormat::Interstitial, UnitState::Loading);
        m_sdk->loadInterstitial(m_config->interstitialAdUnitId());
    });
}

void ApplovinAdManager::loadBanner()
{
    // The loaded flag is cleared even when no banner unit is configured and the method then
    // returns.
    clearBannerLoaded();
    if (m_config->bannerAdUnitId().empty())
        return;
    whenOnline(MaxAdFormat::Banner, [this] {
        const std::string& unit = m_config->bannerAdUnitId();
        setState(MaxAdFormat::Banner, UnitState::Loading);
        // The position is read after the wait, so remote values bound in the meantime are used.
        // Recording it also tells placeBanner() that there is a banner to move.
        m_bannerPosition = wantedBannerPosition();
        m_sdk->createBanner(unit, *m_bannerPosition);
        m_sdk->setBannerBackgroundColor(unit, MaxColor { 0, 0, 0, 0 });
    });
}

MaxBannerPosition ApplovinAdManager::wantedBannerPosition() const
{
    return m_config->bannerPosition() == BannerPosition::Bottom ? MaxBannerPosition::BottomCenter : MaxBannerPosition::TopCenter;
}

// The banner may be made before the remote values are bound (the game asks for it in its first scene): once
// they are, a banner that stands where they no longer say moves there.
void ApplovinAdManager::placeBanner()
{
    // With no banner made yet there is nothing to move, and loadBanner() will read the new
    // position by itself.
    if (!m_bannerPosition || *m_bannerPosition == wantedBannerPosition())
        return;
    m_bannerPosition = wantedBannerPosition();
    m_sdk->updateBannerPosition(m_config->bannerAdUnitId(), *m_bannerPosition);
}

void ApplovinAdManager::whenOnline(MaxAdFormat format, std::function<void()> then)
{
    auto wait = std::make_unique<Wait>();
    wait->id = m_nextWait++;
    wait->format = format;
    wait->then = std::move(then);
    // The id is copied out because the move into m_waits leaves wait null.
    std::uint64_t id = wait->id;
    m_waits.push_back(std::move(wait));
    // If the system reports a route, the action runs before whenOnline() returns.
    checkConnectivity(id);
}

// Returns null once the wait has finished, which callers must expect. Adding other waits does not
// invalidate the pointer, because the vector holds each Wait through a unique_ptr.
ApplovinAdManager::Wait* ApplovinAdManager::findWait(std::uint64_t id)
{
    auto it = std::find_if(m_waits.begin(), m_waits.end(), [&](const auto& w) { return w->id == id; });
    return it == m_waits.end() ? nullptr : it->get();
}

void ApplovinAdManager::finishWait(std::uint64_t id)
{
    auto it = std::find_if(m_waits.begin(), m_waits.end(), [&](const auto& w) { return w->id == id; });
    if (it == m_waits.end())
        return;
    // The wait leaves the list before its action runs. The action may queue a new wait and so
    // reallocate m_waits, and a second online answer for this id then finds nothing, so the action
    // runs once. The local owner keeps the closure alive during the call.
    std::unique_ptr<Wait> done = std::move(*it);
    m_waits.erase(it);
    done->then();
}

void ApplovinAdManager::checkConnectivity(std::uint64_t id)
{
    // A reported route is taken as online without a probe. No route, or no reachability service,
    // is not final: the probe decides.
    if (m_reachability && m_reachability->isReachable()) {
        finishWait(id);
        return;
    }
    // The probe may answer inside subscribe() (a refused address), so the wait is looked up again after it.
    rx::Subscription probe = m_network->checkInternetConnectionAsync().subscribe([this, id](const bool& online) {
        if (online) {
            finishWait(id);
            return;
        }
        if (Wait* wait = findWait(id)) {
            setState(wait->format, UnitState::WaitingForNetwork);
            // 10000 ms becomes 10.0 seconds. Real time keeps the checks going while game time is
            // slowed or stopped. Each round starts again at the reachability test with the same
            // id, so the action is kept however long the device is offline.
            wait->retry = loop().timer(m_delayMiliseconds / 1000.0, [this, id] { checkConnectivity(id); }, rx::TimeKind::Real);
        }
    });
    // Storing the subscription keeps the probe alive after this method returns. If the wait has
    // already finished, the local subscription is simply dropped.
    if (Wait* wait = findWait(id))
        wait->probe = std::move(probe);
}

// The listener is off during a full-screen ad: both show methods drop it, and the hidden or
// display-failed report starts it again. A pause in between therefore does not send the revenue
// batch.
void ApplovinAdManager::startPauseListener()
{
    m_pauseListener.dispose();
    m_pauseListener = loop().applicationPause([this](const bool& paused) {
        engine::Log::info("ApplovinAdManager.OnApplicationPause value: {0}", paused ? "True" : "False");
        // Resuming is logged but sends nothing.
        if (paused)
            m_roasValueSender->send();
    });
}

bool ApplovinAdManager::isRewardedVideoReady()
{
    // Readiness is asked of the SDK and not read from m_status, which describes the unit for the
    // overlay.
    return m_sdk->isRewardedAdReady(m_config->rewardedAdUnitId());
}

bool ApplovinAdManager::isInterstitialReady()
{
    return m_sdk->isInterstitialReady(m_config->interstitialAdUnitId());
}

void ApplovinAdManager::showRewardedVideo()
{
    AbstractAdManager::showRewardedVideo();
    // This comes before the SDK's show call, so a pause brought on by the ad itself finds no
    // listener.
    stopPauseListener();
    setState(MaxAdFormat::Rewarded, UnitState::Showing);
    m_sdk->showRewardedAd(m_config->rewardedAdUnitId());
}

void ApplovinAdManager::onShowInterstitial()
{
    AbstractAdManager::onShowInterstitial();
    stopPauseListener();
    setState(MaxAdFormat::Interstitial, UnitState::Showing);
    m_sdk->showInterstitial(m_config->interstitialAdUnitId());
}

void ApplovinAdManager::showBanner()
{
    m_sdk->showBanner(m_config->bannerAdUnitId());
}

void ApplovinAdManager::hideBanner()
{
    m_sdk->hideBanner(m_config->bannerAdUnitId());
}

void ApplovinAdManager::onRewardedLoaded(const MaxReportInfo&)
{
    // A success ends the run of failures, so the next failure waits 2 seconds again.
    m_rewardedAdRetryAttempt = 0;
    m_status[index(MaxAdFormat::Rewarded)] = { UnitState::Loaded, 0, 0 };
    rewardedVideoAvailabilityChangedEvent(true);
}

void ApplovinAdManager::onRewardedLoadFailed(const MaxReportInfo&)
{
    // The failure is counted once the device is online, so time spent offline does not lengthen
    // the back-off. There is no cap on the number of attempts.
    whenOnline(MaxAdFormat::Rewarded, [this] {
        ++m_rewardedAdRetryAttempt;
        double delay = retryDelaySeconds(m_rewardedAdRetryAttempt);
        // The due time is game time, the clock the timer runs on: a third failure handled at 100 s
        // gives a delay of 8 and a due time of 108.
        m_status[index(MaxAdFormat::Rewarded)] = { UnitState::Retrying, m_rewardedAdRetryAttempt, loop().world().time().time() + delay };
        // Dropping the earlier timer keeps at most one rewarded reload pending.
        m_reloadRewardedAd.dispose();
        m_reloadRewardedAd = loop().timer(delay, [this] { loadRewardedVideo(); });
    });
}

void ApplovinAdManager::onRewardedDisplayed(const MaxReportInfo&)
{
    rewardedVideoAdOpenedEvent();
}

void ApplovinAdManager::onRewardedDisplayFailed(const MaxReportInfo& info)
{
    // The failure is passed on before loadRewardedVideo() announces that no video is available;
    // onRewardedHidden() keeps the same order.
    rewardedVideoAdShowFailedEvent(maxErrorCodeName(info.error.code));
    loadRewardedVideo();
    startPauseListener();
}

void ApplovinAdManager::onRewardedClicked(const MaxReportInfo& info)
{
    rewardedVideoAdClickedEvent();
    reportClick(info);
}

void ApplovinAdManager::onRewardedHidden(const MaxReportInfo&)
{
    rewardedVideoAdClosedEvent();
    loadRewardedVideo();
    startPauseListener();
}

void ApplovinAdManager::onRewardedReceived(const MaxReportInfo&)
{
    // The reward is passed on by itself; the next load and the pause listener wait for the
    // separate hidden report.
    rewardedVideoAdRewardedEvent();
}

void ApplovinAdManager::onInterstitialLoaded(const MaxReportInfo&)
{
    m_interstitialRetryAttempt = 0;
    m_status[index(MaxAdFormat::Interstitial)] = { UnitState::Loaded, 0, 0 };
    interstitialAdReadyEvent();
}

void ApplovinAdManager::onInterstitialLoadFailed(const MaxReportInfo&)
{
    // A negative setting counts as 0, meaning no retries; cast directly to unsigned it would
    // become a huge limit.
    auto attempts = static_cast<std::uint32_t>(std::max(0, adsConfig().intersitialReloadMaxAttempts()));
    // With a limit of 3, the first three failures retry after 2, 4 and 8 seconds and the fourth
    // ends here as Failed. The count is reset by a successful load alone, so a load started later
    // that also fails comes straight back here.
    if (m_interstitialRetryAttempt >= attempts) {
        engine::Log::info("Max interstitial reload attempts reached");
        m_status[index(MaxAdFormat::Interstitial)] = { UnitState::Failed, m_interstitialRetryAttempt, 0 };
        return;
    }
    ++m_interstitialRetryAttempt;
    double delay = retryDelaySeconds(m_interstitialRetryAttempt);
    m_status[index(MaxAdFormat::Interstitial)] = { UnitState::Retrying, m_interstitialRetryAttempt, loop().world().time().time() + delay };
    m_reloadInterstitial.dispose();
    // Here the failure is counted at once, and the connectivity wait comes after the delay, inside
    // loadInterstitial().
    m_reloadInterstitial = loop().timer(delay, [this] { loadInterstitial(); });
}

void ApplovinAdManager::onInterstitialDisplayed(const MaxReportInfo&)
{
    setState(MaxAdFormat::Interstitial, UnitState::Showing);
}

void ApplovinAdManager::onInterstitialDisplayFailed(const MaxReportInfo& info)
{
    interstitialAdShowFailedEvent(maxErrorCodeName(info.error.code));
    // onShowInterstitial() dropped the listener before the attempt, so a failed display has to
    // restore it just as a closed one does.
    startPauseListener();
}

void ApplovinAdManager::onInterstitialClicked(const MaxReportInfo& info)
{
    interstitialAdClickedEvent();
    reportClick(info);
}

void ApplovinAdManager::onInterstitialHidden(const MaxReportInfo&)
{
    interstitialAdClosedEvent();
    startPauseListener();
}

void ApplovinAdManager::onBannerLoaded(const MaxReportInfo&)
{
    // The state is set before the notification, so an observer that reads status() already sees
    // Loaded.
    setState(MaxAdFormat::Banner, UnitState::Loaded);
    bannerAdLoadedEvent();
}

void ApplovinAdManager::onBannerLoadFailed(const MaxReportInfo& info)
{
    setState(MaxAdFormat::Banner, UnitState::Failed);
    bannerAdLoadFailedEvent(maxErrorCodeName(info.error.code));
}

void ApplovinAdManager::onBannerClicked(const MaxReportInfo& info)
{
    bannerAdClickedEvent();
    reportClick(info);
}

}
