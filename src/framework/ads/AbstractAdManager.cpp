/*
 * Runs the flow around rewarded, interstitial and banner ads. A show request checks its cooldown
 * and readiness, then stores the placement, the cooldown id and the callbacks; the event methods
 * called later read them to report analytics, run the callbacks and restart the cooldown. The
 * placement and the cooldown id are shared by rewarded and interstitial shows, so they describe
 * the show started last. initialize() has to come before the first real show, because it fills the
 * cooldown map that requests search.
 */
#include "AbstractAdManager.h"

#include "engine/Log.h"

#include <utility>

namespace framework {

namespace {

// The text a rewarded request passes to its error callback when the ad cannot start; a show that
// fails later passes the reported error code instead.
constexpr const char* kNotAvailable = "-1";

// Calls a pending callback at most once: it is taken out before it runs, so a callback that starts the next
// show keeps that show's callbacks.
template<class F, class... Args>
void callOnce(F& pending, const Args&... args)
{
    if (auto action = std::exchange(pending, {}))
        action(args...);
}

}

std::string_view adEventName(AdEvent event)
{
    switch (event) {
    case AdEvent::RewardedVideoAdShowFailed: return "RewardedVideoAdShowFailed";
    case AdEvent::RewardedVideoAdRequested: return "RewardedVideoAdRequested";
    case AdEvent::RewardedVideoAdStarted: return "RewardedVideoAdStarted";
    case AdEvent::RewardedVideoAdRewarded: return "RewardedVideoAdRewarded";
    case AdEvent::RewardedVideoAdClicked: return "RewardedVideoAdClicked";
    case AdEvent::RewardedVideoAdCanceled: return "RewardedVideoAdCanceled";
    case AdEvent::RewardedVideoAdClosed: return "RewardedVideoAdClosed";
    case AdEvent::InterstitialAdRequested: return "InterstitialAdRequested";
    case AdEvent::InterstitialAdClicked: return "InterstitialAdClicked";
    case AdEvent::InterstitialAdClosed: return "InterstitialAdClosed";
    case AdEvent::InterstitialAdShowFailed: return "InterstitialAdShowFailed";
    case AdEvent::InterstitialAdLoadFailed: return "InterstitialAdLoadFailed";
    case AdEvent::BannerAdClicked: return "BannerAdClicked";
    case AdEvent::BannerLoaded: return "BannerLoaded";
    }
    return "?";
}

AbstractAdManager::AbstractAdManager(std::shared_ptr<AbstractAdConfig> adsConfig, std::shared_ptr<IAnalytics> analytics,
    std::shared_ptr<IAdsStateChecker> adsStateChecker, std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<AnalyticsStatus> sendStatus)
    : m_adsConfig(std::move(adsConfig))
    , m_analytics(std::move(analytics))
    , m_adsStateChecker(std::move(adsStateChecker))
    , m_loop(std::move(loop))
{
    if (sendStatus)
        m_sendStatus = *sendStatus;
    // The checker gets a raw pointer to this manager. It is shared and may outlive the manager, so
    // the destructor sets that pointer back to null.
    m_adsStateChecker->setAds(this);
}

AbstractAdManager::~AbstractAdManager()
{
    m_adsStateChecker->setAds(nullptr);
}

rx::Subscription AbstractAdManager::subscribeRewardedVideoAvailabilityChanged(std::function<void(bool)> observer)
{
    return m_availabilityChanged.subscribe([observer = std::move(observer)](const bool& available) { observer(available); });
}

rx::Subscription AbstractAdManager::subscribe(AdEvent event, Action observer)
{
    // The event's numeric value is the index into m_events, here and in raise(), so the array has
    // to cover every enumerator.
    return m_events[static_cast<std::size_t>(event)].subscribe([observer = std::move(observer)](const rx::Unit&) { observer(); });
}

void AbstractAdManager::raise(AdEvent event)
{
    m_events[static_cast<std::size_t>(event)].onNext({});
}

// Builds one cooldown per configured entry, keyed by its id, and then lets onInitialize() run.
// After a duplicate id the map is left empty, so later searches by ad type return an error.
void AbstractAdManager::initialize()
{
    for (const auto& config : m_adsConfig->cooldownConfigs()) {
        if (m_cooldowns.contains(config->id())) {
            // A second entry would silently shadow the first one's length; nothing of the manager starts.
            engine::Log::error("Cooldown config with id {0} is listed twice", config->id());
            m_cooldowns.clear();
            return;
        }
        m_cooldowns.emplace(config->id(), std::make_unique<AdCooldown>(config, *m_loop));
    }
    onInitialize();
}

void AbstractAdManager::send(const std::string& eventName, const std::string& placement)
{
    AnalyticsParameters parameters;
    // An empty placement is left out of the parameters instead of being sent as a blank value.
    if (!placement.empty())
        parameters["placement"] = placement;
    m_analytics->customEvent(eventName, parameters, AnalyticsType::Default, true);
}

void AbstractAdManager::onAdFailedEvent(const std::string& eventName, const std::string& errorCode, const std::string& placement)
{
    AnalyticsParameters parameters { { "fail_reason", errorCode } };
    if (!placement.empty())
        parameters["placement"] = placement;
    m_analytics->customEvent(eventName, parameters, AnalyticsType::Default, true);
}

// Returns an error only when no cooldown can be chosen. An ad that is unavailable, not ready or
// cooling down is reported through onError, and the call still returns success.
engine::Result<void> AbstractAdManager::tryShowRewardedVideo(Action onClosed, Action onFinishedSuccess, Action onCanceled,
    ErrorAction onError, const std::string& placement, std::optional<std::string> cooldownId)
{
    // The showing flag is not set yet, so the caller's onError runs unwrapped and there is nothing
    // to release.
    if (!m_adsStateChecker->isAdsAvailable(placement)) {
        if (onError)
            onError(kNotAvailable);
        return {};
    }
    m_adsStateChecker->setIsUnderShowing(true);

    // The wrappers run the caller's callback first and then tell the checker that the show is
    // over. They capture the checker by shared pointer and not the manager, so they keep it alive
    // as long as they exist.
    auto checker = m_adsStateChecker;
    Action closed = [onClosed = std::move(onClosed), checker] {
        if (onClosed)
            onClosed();
        checker->rewardVideoCallback();
    };
    Action success = [onFinishedSuccess = std::move(onFinishedSuccess), checker] {
        if (onFinishedSuccess)
            onFinishedSuccess();
        checker->rewardVideoCallback();
    };
    ErrorAction error = [onError = std::move(onError), checker](const std::string& text) {
        if (onError)
            onError(text);
        checker->rewardVideoCallback();
    };

    // Skipping grants the reward immediately, success before closed, and leaves cooldowns,
    // analytics and the stored callbacks untouched.
    if (m_isSkipRewardedVideo) {
        engine::Log::warning("WARNING: Rewarded ad skipped. You can disable the function in the SRDebugger.");
        success();
        closed();
        return {};
    }

    auto found = getAdCooldown(AdType::Reward, cooldownId);
    // The search by ad type fails with an error, the search by id with a null pointer, so both
    // have to be tested before the dereference below.
    if (!found || *found == nullptr) {
        // The checker was told a show began; release it, or every later request would be refused.
        m_adsStateChecker->rewardVideoCallback();
        if (!found)
            return engine::Error { found.error() };
        return engine::Error { "Can't find cooldown config for reward video" };
    }
    AdCooldown& cooldown = **found;

    if (cooldown.cooldownCompleted() && isRewardedVideoReady()) {
        // Everything is stored before showRewardedVideo(), so an event method called from inside
        // it already finds this show's placement and callbacks.
        m_placement = placement;
        m_currentCooldown = cooldown.config().id();
        m_onRewardedVideoAdClosedCommonAction = std::move(closed);
        m_onRewardedVideoAdFinishedSuccessAction = std::move(success);
        // Not wrapped like the others: the closed event runs the closed wrapper first, and that
        // one has already informed the checker.
        m_onRewardedVideoAdCanceledAction = std::move(onCanceled);
        m_onRewardedVideoAdErrorAction = std::move(error);
        send("ad_rewarded_start", placement);
        showRewardedVideo();
        return {};
    }

    // The wrapper also releases the checker, so this path needs no separate rewardVideoCallback().
    error(kNotAvailable);
    onAdFailedEvent("ad_rewarded_fail", "RewardedVideo is not ready", placement);
    if (!cooldown.cooldownCompleted())
        engine::Log::warning("Reward video cooldown");
    return {};
}

// True means a show was started, false that it was skipped or refused, and an error that no
// cooldown could be chosen. A refused request runs neither callback; only skipping calls onClosed.
engine::Result<bool> AbstractAdManager::showInterstitial(Action onClosed, ErrorAction onError, const std::string& placement,
    std::optional<std::string> cooldownId)
{
    // Sent ahead of every check, so it also counts requests that are then skipped or refused.
    if (m_adsConfig->enabledInterNeededEvent())
        send("ad_interstitial_needed", placement);

    if (m_isSkipInterstitial) {
        engine::Log::warning("WARNING: Interstitial skipped. You can disable the function in the SRDebugger.");
        if (onClosed)
            onClosed();
        return false;
    }

    auto found = getAdCooldown(AdType::Inter, cooldownId);
    if (!found)
        return engine::Error { found.error() };
    if (*found == nullptr)
        return engine::Error { "Can't find cooldown config for inter ad type" };
    AdCooldown& cooldown = **found;

    // A running cooldown is only logged, whereas an ad that is not ready is also reported to
    // analytics as a failure.
    if (!cooldown.cooldownCompleted()) {
        engine::Log::info("Interstitial Cooldown");
        return false;
    }
    if (!isInterstitialReady()) {
        engine::Log::info("!IsInterstitialReady()");
        onAdFailedEvent("ad_interstitial_fail", "Interstitial is not ready", placement);
        return false;
    }

    m_placement = placement;
    // Taken from the entry that was found, since cooldownId may be absent when the entry was
    // chosen by ad type.
    m_currentCooldown = cooldown.config().id();
    m_onInterstitialAdClosedCommonAction = std::move(onClosed);
    m_onInterstitialAdErrorAction = std::move(onError);
    send("ad_interstitial_start", placement);
    onShowInterstitial();
    return true;
}

// Without a loaded banner this only starts loading and returns false. bannerAdLoadedEvent() sets
// the flag later, and a call after that shows the banner.
bool AbstractAdManager::displayBanner()
{
    if (m_isBannerLoaded) {
        showBanner();
        return true;
    }
    loadBanner();
    return false;
}

void AbstractAdManager::showRewardedVideo()
{
    raise(AdEvent::RewardedVideoAdRequested);
}

void AbstractAdManager::onShowInterstitial()
{
    raise(AdEvent::InterstitialAdRequested);
}

// With an id, the entry must exist and have the requested type, otherwise the result is a null
// pointer. Without one, exactly one entry of that type must be configured: with two Inter entries
// "a" and "b", no id gives an error while "a" finds the first. The map keeps ownership of the
// returned cooldown.
engine::Result<AdCooldown*> AbstractAdManager::getAdCooldown(AdType adType, const std::optional<std::string>& cooldownId)
{
    if (cooldownId) {
        auto it = m_cooldowns.find(*cooldownId);
        if (it == m_cooldowns.end()) {
            engine::Log::error("Can't find cooldown config with id {0}", *cooldownId);
            return static_cast<AdCooldown*>(nullptr);
        }
        if (it->second->config().adsType() != adType) {
            engine::Log::error("Cooldown config with id {0} has wrong ad type", *cooldownId);
            return static_cast<AdCooldown*>(nullptr);
        }
        return it->second.get();
    }
    AdCooldown* only = nullptr;
    int matching = 0;
    for (auto& [id, cooldown] : m_cooldowns) {
        if (cooldown->config().adsType() == adType) {
            only = cooldown.get();
            ++matching;
        }
    }
    if (matching == 0)
        return engine::Error { engine::format("Cooldown config with ad type {0} not exist!", adTypeName(adType)) };
    if (matching > 1)
        return engine::Error { "Unable to determine cooldown, specify param cooldownId" };
    return only;
}

// Starts the cooldown again rather than ending it. A missing id is logged, but an unknown one is
// ignored silently by restart().
void AbstractAdManager::clearCooldown(const std::optional<std::string>& cooldownId)
{
    if (!cooldownId) {
        engine::Log::error("Can't reset cooldown with id null");
        return;
    }
    restart(*cooldownId);
}

void AbstractAdManager::restart(const std::string& cooldownId)
{
    // An id nobody configured restarts nothing, quietly: the last show may have used no cooldown at all.
    if (auto it = m_cooldowns.find(cooldownId); it != m_cooldowns.end())
        it->second->startCooldown();
}

// Starts every cooldown of the type again; the rewarded closed event uses it so that interstitial
// cooldowns count from the end of the video.
void AbstractAdManager::clearCooldowns(AdType adType)
{
    for (auto& [id, cooldown] : m_cooldowns)
        if (cooldown->config().adsType() == adType)
            cooldown->startCooldown();
}

void AbstractAdManager::stopCooldown(const std::optional<std::string>& cooldownId)
{
    if (!cooldownId) {
        engine::Log::error("Can't stop cooldown with id null");
        return;
    }
    auto it = m_cooldowns.find(*cooldownId);
    if (it == m_cooldowns.end()) {
        engine::Log::warning("Can't find cooldown with id {0}", *cooldownId);
        return;
    }
    it->second->stopCooldown();
}

void AbstractAdManager::stopCooldowns(AdType adType)
{
    for (auto& [id, cooldown] : m_cooldowns)
        if (cooldown->config().adsType() == adType)
            cooldown->stopCooldown();
}

bool AbstractAdManager::isCooldownCompleted(const std::string& cooldownId)
{
    auto it = m_cooldowns.find(cooldownId);
    // An unknown id counts as not completed, so a caller that waits for completion does not go
    // ahead on a mistyped id.
    if (it == m_cooldowns.end()) {
        engine::Log::error("Can't find cooldown config with id {0}", cooldownId);
        return false;
    }
    return it->second->cooldownCompleted();
}

void AbstractAdManager::rewardedVideoAvailabilityChangedEvent(bool isAvailable)
{
    m_availabilityChanged.onNext(isAvailable);
}

void AbstractAdManager::rewardedVideoAdOpenedEvent()
{
    raise(AdEvent::RewardedVideoAdStarted);
    // Forgets the previous video's reward. The opened event therefore has to arrive before the
    // rewarded one, or the reward would be wiped and the close reported as a cancel.
    m_rewardedVideoAdRewarded = false;
}

void AbstractAdManager::rewardedVideoAdClickedEvent()
{
    raise(AdEvent::RewardedVideoAdClicked);
}

void AbstractAdManager::rewardedVideoAdRewardedEvent()
{
    m_rewardedVideoAdRewarded = true;
    send("ad_rewarded_show", m_placement);
    callOnce(m_onRewardedVideoAdFinishedSuccessAction);
    raise(AdEvent::RewardedVideoAdRewarded);
}

// Cooldowns restart before any callback, so a callback that requests another show meets them
// already restarted. The closed callback and event come first; the cancel ones follow only when no
// reward was recorded.
void AbstractAdManager::rewardedVideoAdClosedEvent()
{
    if (m_adsConfig->resetIntersAfterRewardVideo())
        clearCooldowns(AdType::Inter);
    restart(m_currentCooldown);
    callOnce(m_onRewardedVideoAdClosedCommonAction);
    raise(AdEvent::RewardedVideoAdClosed);
    if (!m_rewardedVideoAdRewarded) {
        send("ad_rewarded_cancel", m_placement);
        callOnce(m_onRewardedVideoAdCanceledAction);
        raise(AdEvent::RewardedVideoAdCanceled);
    }
}

// Restarts no cooldown, so a show that failed does not by itself make the player wait again.
void AbstractAdManager::rewardedVideoAdShowFailedEvent(const std::string& errorCode)
{
    onAdFailedEvent("ad_rewarded_fail", errorCode, m_placement);
    callOnce(m_onRewardedVideoAdErrorAction, errorCode);
    raise(AdEvent::RewardedVideoAdShowFailed);
}

void AbstractAdManager::interstitialAdReadyEvent()
{
    // Only a successful load resets the count, so the limit applies to failures in a row.
    m_interstitialReloadAttempts = 0;
}

void AbstractAdManager::interstitialAdLoadFailedEvent()
{
    raise(AdEvent::InterstitialAdLoadFailed);
    // The count rises when the timer fires, just before the reload. With the default limit of 100,
    // the first 100 failures in a row each schedule a reload and the 101st schedules none.
    if (m_interstitialReloadAttempts >= m_adsConfig->intersitialReloadMaxAttempts()) {
        engine::Log::info("Max interstitial reload attempts reached");
        return;
    }
    m_interReload = m_loop->timer(m_adsConfig->interstitialReloadTimeoutSec(), [this] {
        ++m_interstitialReloadAttempts;
        loadInterstitial();
    });
}

void AbstractAdManager::interstitialAdShowFailedEvent(const std::string& errorCode)
{
    onAdFailedEvent("ad_interstitial_fail", errorCode, m_placement);
    raise(AdEvent::InterstitialAdShowFailed);
    callOnce(m_onInterstitialAdErrorAction, errorCode);
    // Asks for the next interstitial without the reload delay; if that load fails too,
    // interstitialAdLoadFailedEvent() spaces out the retries.
    loadInterstitial();
}

// Only tells the observers: no analytics, no stored callback and no reload, unlike
// interstitialAdShowFailedEvent().
void AbstractAdManager::callEventInterstitialAdShowFailed()
{
    raise(AdEvent::InterstitialAdShowFailed);
}

void AbstractAdManager::interstitialAdClosedEvent()
{
    restart(m_currentCooldown);
    callOnce(m_onInterstitialAdClosedCommonAction);
    // Sent on closing, not on opening, so an interstitial counts as shown once its closed event
    // arrives.
    send("ad_interstitial_show", m_placement);
    raise(AdEvent::InterstitialAdClosed);
    loadInterstitial();
}

void AbstractAdManager::interstitialAdClickedEvent()
{
    raise(AdEvent::InterstitialAdClicked);
}

void AbstractAdManager::bannerAdLoadedEvent()
{
    // Set before the event is raised, so an observer that calls displayBanner() gets the banner
    // shown at once.
    m_isBannerLoaded = true;
    raise(AdEvent::BannerLoaded);
}

void AbstractAdManager::bannerAdClickedEvent()
{
    raise(AdEvent::BannerAdClicked);
}

void AbstractAdManager::bannerAdLoadFailedEvent(const std::string&)
{
    // Nothing to undo: the banner stays not loaded, and the adapter decides when to try again.
}

}
