// UAEventsController: the events user-acquisition campaigns are optimised on, each milestone once per install.
//
// Session start (init(), from UAEventsWaiter): the session and game start times are set to local now and
// the session count grows; the install's first session sends "bi_install" (the AppsFlyer device id and the
// stored Firebase device token and analytics instance id, empty when missing; Default, no defaults); the
// record is saved; pause and resume are followed from then on. A pause sends "game_time_spent" with
// "seconds_count", the whole seconds since the game start (Default, defaults added); a resume sets the
// game start to now and saves. Each rewarded video completed (the ad manager's event) counts and sends
// "ad_impression_rewarded_<count>" the first time the count reaches a value of the config's list (All).
// levelFinished(n) sends "level_<v>_finished" for each level milestone v <= n not sent yet and
// "level_completed_<v>_d7" for each seven-day one, the latter only within the first 168 hours after the
// first launch (a later one is marked, never sent); both All, no defaults. The plain events (Default,
// defaults added) are offered to any caller. Counters and markers live in the analytics record, so they
// hold across restarts; markers only grow.
#pragma once

#include "AnalyticsModel.h"
#include "IAnalytics.h"
#include "UAEventsConfig.h"

#include "framework/ads/IAds.h"
#include "framework/composition/Inject.h"
#include "framework/composition/Lifecycle.h"

#include "rx/MainLoop.h"

#include "engine/KeyValueStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace framework {

class UAEventsController : public IInitializable, public IDisposable {
public:
    using Inject = framework::Inject<Optional<IAds>, IAnalytics, AnalyticsModel, UAEventsConfig, engine::World,
        OptionalWithId<std::string, "appsflyer_id">>;

    UAEventsController(std::shared_ptr<IAds> ads, std::shared_ptr<IAnalytics> analytics, std::shared_ptr<AnalyticsModel> analyticsModel,
        std::shared_ptr<UAEventsConfig> config, std::shared_ptr<engine::World> world, std::shared_ptr<std::string> appsFlyerId);

    void initialize() override;
    void dispose() override;

    void init();
    bool isFirstSession() const;
    void levelFinished(std::int32_t uniqueLevelsCompletedCount);
    void onRewardedVideoAdRewarded();

    void gameCompleteLoad();
    void gameStartLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber);
    void gameCompleteLevel(std::int32_t coinsEarned, std::int32_t attemptsCount);
    void gameFailLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber);
    void offerShowPopup(const std::string& popupName);
    void offerSkipPopup(const std::string& popupName);
    void offerAcceptPopup(const std::string& popupName);

private:
    void onPause(bool paused);
    void sendTimeSpent();
    std::string localNowText() const;
    std::int64_t secondsSinceFirstLaunch();
    AnalyticsData& data() { return m_analyticsModel->mutableData(); }

    std::shared_ptr<IAds> m_ads;
    std::shared_ptr<IAnalytics> m_analytics;
    std::shared_ptr<AnalyticsModel> m_analyticsModel;
    std::shared_ptr<UAEventsConfig> m_uaEventsConfig;
    std::shared_ptr<engine::World> m_world;
    std::shared_ptr<std::string> m_appsFlyerId;
    rx::Subscription m_rewarded;
    rx::Subscription m_pause;
    // The unreadable first launch last warned about: every level finish reads it, and one warning per bad value is enough.
    std::string m_warnedFirstLaunch;
};

}
