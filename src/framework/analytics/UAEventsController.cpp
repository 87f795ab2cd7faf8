/*
 * Turns session starts, pauses, rewarded videos and finished levels into analytics events.
 * Counters, times and "already sent" markers are kept in the record of the shared AnalyticsModel,
 * which the methods change through data() and then save. initialize() connects the ad manager,
 * while init() opens the session and has to run before pauses are followed. The plain game and
 * offer events at the end just forward their arguments and leave the record alone.
 */
#include "UAEventsController.h"

#include "engine/DateText.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <cmath>

namespace framework {

namespace {

constexpr const char* kDeviceTokenKey = "firebase_device_token";
constexpr const char* kAnalyticsIdKey = "firebase_analytics_instance_id";
// Compared with whole hours rounded down, so 167 still covers everything up to 167:59:59.
constexpr std::int64_t kSevenDaysHours = 167;

// Fractions of a second are dropped from each time before the callers subtract, so a difference
// can be up to a second off: 10.9 to 12.1 counts as 2.
std::int64_t unixSeconds(engine::DateTime utc)
{
    return (utc.ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

}

UAEventsController::UAEventsController(std::shared_ptr<IAds> ads, std::shared_ptr<IAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> analyticsModel, std::shared_ptr<UAEventsConfig> config, std::shared_ptr<engine::World> world,
    std::shared_ptr<std::string> appsFlyerId)
    : m_ads(std::move(ads))
    , m_analytics(std::move(analytics))
    , m_analyticsModel(std::move(analyticsModel))
    , m_uaEventsConfig(std::move(config))
    , m_world(std::move(world))
    , m_appsFlyerId(std::move(appsFlyerId))
{
}

void UAEventsController::initialize()
{
    // Without an ad manager nothing is subscribed and the other events work as usual. The callback
    // captures this, as the one for pauses does, so dispose() has to end both before the
    // controller goes away.
    if (m_ads)
        m_rewarded = m_ads->subscribe(AdEvent::RewardedVideoAdRewarded, [this] { onRewardedVideoAdRewarded(); });
}

void UAEventsController::dispose()
{
    m_rewarded.dispose();
    m_pause.dispose();
}

// Written in local time; sendTimeSpent() must read it back with the same kind, or the duration
// shifts by the zone offset.
std::string UAEventsController::localNowText() const
{
    return engine::toDateText(m_world->clock().localNow());
}

void UAEventsController::init()
{
    // The record is the one every backend loaded at its creation; load it here too, so a controller that
    // starts before any backend still counts on the stored one.
    if (m_analyticsModel->data().m_firstLaunch.empty())
        m_analyticsModel->init();
    data().m_sessionStartTime = localNowText();
    data().m_gameStartTime = data().m_sessionStartTime;
    // Raised before isFirstSession() is asked, since that tests for a count of exactly 1.
    data().m_sessionsCount += 1;
    if (isFirstSession()) {
        const engine::KeyValueStore& store = m_world->store();
        m_analytics->customEvent("bi_install",
            { { "appsflyer_device_id", m_appsFlyerId ? *m_appsFlyerId : std::string() },
                { "firebase_device_token", store.getText(kDeviceTokenKey) },
                { "firebase_app_instance_id", store.getText(kAnalyticsIdKey) } },
            AnalyticsType::Default, false);
    }
    m_analyticsModel->saveData();
    // Followed only once the game start is set; an earlier pause would be measured from the start
    // time stored by the previous run.
    m_pause = rx::MainLoop::of(*m_world).applicationPause([this](const bool& paused) { onPause(paused); });
}

bool UAEventsController::isFirstSession() const
{
    return m_analyticsModel->data().m_sessionsCount == 1;
}

void UAEventsController::onPause(bool paused)
{
    if (paused) {
        sendTimeSpent();
        return;
    }
    // Only the game start moves, so each pause reports the stretch since the last resume. The
    // session's own start and count stay as they are.
    data().m_gameStartTime = localNowText();
    m_analyticsModel->saveData();
}

void UAEventsController::sendTimeSpent()
{
    const engine::Clock& clock = m_world->clock();
    auto started = engine::parseDateText(m_analyticsModel->data().m_gameStartTime, engine::DateTimeKind::Local);
    if (!started) {
        engine::Log::warning("game_time_spent not sent: the analytics record's \"m_gameStartTime\" cannot be read: " + started.error());
        return;
    }
    // Both times are taken in UTC before subtracting. A start at 10:00:00 and a pause at 10:02:30
    // give 150.
    const std::int64_t seconds = unixSeconds(clock.utcNow()) - unixSeconds(clock.toUtc(*started));
    m_analytics->customEvent("game_time_spent", { { "seconds_count", seconds } }, AnalyticsType::Default, true);
}

void UAEventsController::onRewardedVideoAdRewarded()
{
    data().m_rewardVideoWatchCount += 1;
    // The new count is saved before any event goes out; the save after the loop stores the markers
    // it moved.
    m_analyticsModel->saveData();
    for (std::int32_t v : m_uaEventsConfig->ad_impression_rewarded_values) {
        // With the values 5 and 10 and a marker of 0, the fifth video sends
        // "ad_impression_rewarded_5" and sets the marker to 5; videos six to nine send nothing.
        // The name carries the count and the marker the list value, so a count already at 7 would
        // send "ad_impression_rewarded_7" and mark 5.
        if (data().m_loggedRewardVideoWatchCount < v && data().m_rewardVideoWatchCount >= v) {
            data().m_loggedRewardVideoWatchCount = v;
            m_analytics->customEvent(engine::format("ad_impression_rewarded_{0}", data().m_rewardVideoWatchCount), {},
                AnalyticsType::All, false);
        }
    }
    m_analyticsModel->saveData();
}

void UAEventsController::levelFinished(std::int32_t uniqueLevelsCompletedCount)
{
    const std::int32_t n = uniqueLevelsCompletedCount;
    for (std::int32_t v : m_uaEventsConfig->endLevelSetsFor_level_n_finished) {
        // One call can pass several milestones: with n = 15 and a marker of 0, 10 and 14 are both
        // sent, the marker ends at 14, and 20 waits for a later call.
        if (data().m_loggedSet_level_finished < v && n >= v) {
            data().m_loggedSet_level_finished = v;
            m_analytics->customEvent(engine::format("level_{0}_finished", v), {}, AnalyticsType::All, false);
        }
    }
    for (std::int32_t v : m_uaEventsConfig->endLevelSetsFor_level_completed_n_d7) {
        if (data().m_loggedSet_level_completed_N_d7 < v && n >= v) {
            // Marked before the age is checked, which is what retires a late milestone: reaching
            // 20 on the ninth day moves the marker and sends nothing. This list has its own marker
            // because its values overlap the other list's.
            data().m_loggedSet_level_completed_N_d7 = v;
            const std::int64_t seconds = secondsSinceFirstLaunch();
            // 604799 seconds round down to 167 hours and still pass; 604800 make 168 and do not.
            const auto hours = static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) / 3600.0));
            if (hours <= kSevenDaysHours)
                m_analytics->customEvent(engine::format("level_completed_{0}_d7", v), {}, AnalyticsType::All, false);
        }
    }
    m_analyticsModel->saveData();
}

// An unreadable first launch counts as now, so a milestone is still sent as within the first seven days.
std::int64_t UAEventsController::secondsSinceFirstLaunch()
{
    const std::string& text = m_analyticsModel->data().m_firstLaunch;
    auto firstLaunch = engine::parseDateText(text, engine::DateTimeKind::Utc);
    if (firstLaunch)
        return unixSeconds(m_world->clock().utcNow()) - unixSeconds(*firstLaunch);
    // Warns again only when the unreadable text changes. The remembered text starts empty, so an
    // empty first launch gives no warning.
    if (text != m_warnedFirstLaunch) {
        m_warnedFirstLaunch = text;
        engine::Log::warning("The analytics record's \"m_firstLaunch\" cannot be read: " + firstLaunch.error()
            + "; level milestones count as within the first seven days");
    }
    return 0;
}

// This and the events below ask for the default parameters. A default with the same name as a
// parameter given here would keep the event from every backend, so new parameter names must not
// clash with the defaults.
void UAEventsController::gameCompleteLoad()
{
    m_analytics->customEvent("game_complete_load", {}, AnalyticsType::Default, true);
}

void UAEventsController::gameStartLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber)
{
    m_analytics->customEvent("game_start_level", { { "attempts_count", attemptsCount }, { "sublevel_number", subLevelNumber } },
        AnalyticsType::Default, true);
}

// The coins come first here, while the start and fail events take the attempts first. Both are
// 32-bit integers, so swapped arguments would compile and be reported under the wrong names.
void UAEventsController::gameCompleteLevel(std::int32_t coinsEarned, std::int32_t attemptsCount)
{
    m_analytics->customEvent("game_complete_level", { { "attempts_count", attemptsCount }, { "coins_earned", coinsEarned } },
        AnalyticsType::Default, true);
}

void UAEventsController::gameFailLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber)
{
    m_analytics->customEvent("game_fail_level", { { "attempts_count", attemptsCount }, { "sublevel_number", subLevelNumber } },
        AnalyticsType::Default, true);
}

// Nothing links a shown offer to its later skip or accept except the popup name, so callers must
// pass the same name to all three.
void UAEventsController::offerShowPopup(const std::string& popupName)
{
    m_analytics->customEvent("offer_show_popup", { { "popup_name", popupName } }, AnalyticsType::Default, true);
}

void UAEventsController::offerSkipPopup(const std::string& popupName)
{
    m_analytics->customEvent("offer_skip_popup", { { "popup_name", popupName } }, AnalyticsType::Default, true);
}

void UAEventsController::offerAcceptPopup(const std::string& popupName)
{
    m_analytics->customEvent("offer_accept_popup", { { "popup_name", popupName } }, AnalyticsType::Default, true);
}

}
