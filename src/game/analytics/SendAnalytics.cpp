/*
 * Builds the game's analytics events and hands them to one analytics object. awake() settles where
 * events go and how reachability is asked, then start() sends the opening events and raises the
 * stored attempts count. The public event methods differ in name, parameters and backends, and all
 * end in send(), which drops the event when there is no analytics object. Level events begin with
 * GetStandardParameters(), which reads the store and the reachability at that moment.
 */
#include "game/analytics/SendAnalytics.h"
#include "game/state/StoredKeys.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/composition/ContainerContext.h"
#include "framework/utils/INetworkReachability.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

using framework::AnalyticsParameters;
using framework::AnalyticsType;

namespace {

}

SendAnalytics::SendAnalytics()
{
    expose("BiInstall", [this] { BiInstall(); });
    expose("SessionStart", [this] { SessionStart(); });
    expose("GameCompleteLoad", [this] { GameCompleteLoad(); });
    expose("AdImpressionShowMax", [this] { AdImpressionShowMax(); });
    expose("AdImpression", [this] { AdImpression(); });
}

void SendAnalytics::awake()
{
    if (!m_analytics)
        m_analytics = framework::AdsAnalytics::instance(world());
    // An empty function counts as not set. It may stay empty after this call, and
    // GetStandardParameters() then reports the session as online.
    if (!internetReachable)
        internetReachable = systemReachability();
}

// The run's reachability service, when the boot bound one; otherwise nothing says the internet is gone.
std::function<bool()> SendAnalytics::systemReachability()
{
    std::shared_ptr<framework::INetworkReachability> reachability = framework::runService<framework::INetworkReachability>(world());
    if (!reachability)
        return {};
    // The lambda owns a share of the service, so the service lives as long as the stored function.
    // It asks anew on each call and keeps no earlier answer.
    return [reachability] { return reachability->isReachable(); };
}

void SendAnalytics::start()
{
    engine::KeyValueStore& store = world().store();
    // The flag is written after the event, so a run that ends between the two sends "bi_install"
    // again at the next start.
    if (!store.hasKey(keys::bi_install_triggered)) {
        BiInstall();
        engine::Log::info("BI Install event sent.");
        store.setInt(keys::bi_install_triggered, 1);
    }
    SessionStart();
    GameCompleteLoad();
    // A missing count gives attempt 1 and a stored 2 gives 3. The new count is stored before
    // "game_start_level" goes out; nothing in this class sets it back.
    const std::int32_t attempts = store.getInt(keys::SameLevelPlaying_times, 0) + 1;
    store.setInt(keys::SameLevelPlaying_times, attempts);
    GameStartLevel(attempts, store.getInt(keys::MyLevel, 0));
}

AnalyticsParameters SendAnalytics::GetStandardParameters() const
{
    // With "MyLevel" at 12 the event carries 12 and "Level_12"; both come from the same read, so
    // they cannot disagree.
    const std::int32_t level = world().store().getInt(keys::MyLevel, 1);
    const bool online = internetReachable ? internetReachable() : true;
    return { { "level_number", level }, { "level_id", "Level_" + std::to_string(level) }, { "is_online_session", online } };
}

// The one way out for every event here. The final true asks for the default parameters to be added
// to those given.
void SendAnalytics::send(const std::string& name, const AnalyticsParameters& parameters, AnalyticsType type)
{
    if (m_analytics)
        m_analytics->customEvent(name, parameters, type, true);
}

void SendAnalytics::BiInstall()
{
    send("bi_install", {}, AnalyticsType::Inhouse);
}

void SendAnalytics::SessionStart()
{
    send("session_start", {}, AnalyticsType::Inhouse);
}

void SendAnalytics::GameCompleteLoad()
{
    send("game_complete_load", GetStandardParameters(), AnalyticsType::All);
}

void SendAnalytics::GameStartLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber)
{
    // A fresh copy, so the entries added below stay with this event. Their names must differ from
    // the standard ones, or they would replace them.
    AnalyticsParameters parameters = GetStandardParameters();
    parameters["attempts_count"] = attemptsCount;
    parameters["sub_level_number"] = subLevelNumber;
    send("game_start_level", parameters, AnalyticsType::All);
}

// Both numbers are sent as the caller gives them; nothing is read from or written to the attempts
// count.
void SendAnalytics::GameCompleteLevel(std::int32_t coinsEarned, std::int32_t attemptsCount)
{
    AnalyticsParameters parameters = GetStandardParameters();
    parameters["coins_earned"] = coinsEarned;
    parameters["attempts_count"] = attemptsCount;
    send("game_complete_level", parameters, AnalyticsType::All);
}

// Unlike start(), this does not raise the stored attempts count; the caller passes the number to
// report.
void SendAnalytics::GameFailedLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber)
{
    AnalyticsParameters parameters = GetStandardParameters();
    parameters["attempts_count"] = attemptsCount;
    parameters["sub_level_number"] = subLevelNumber;
    send("game_failed_level", parameters, AnalyticsType::All);
}

void SendAnalytics::AdImpressionShowMax()
{
    send("ad_impression_show_max", {}, AnalyticsType::Inhouse);
}

void SendAnalytics::AdImpression()
{
    send("ad_impression", {}, AnalyticsType::All);
}

// The placement is the only parameter: level and online state are not part of the ad events.
void SendAnalytics::AdInterstitialShow(const std::string& placement)
{
    send("ad_interstitial_show", { { "placement", placement } }, AnalyticsType::All);
}

void SendAnalytics::AdRewardedShow(const std::string& placement)
{
    send("ad_rewarded_show", { { "placement", placement } }, AnalyticsType::All);
}
