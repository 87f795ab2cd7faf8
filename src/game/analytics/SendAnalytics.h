// SendAnalytics: the game's own analytics events (scene object "Analytics_SDK"; one in every scene that
// sends). Every event adds the default parameters; no parameters is an empty map.
//
//   event                    parameters                                             backends
//   bi_install               none                                                   Inhouse
//   session_start            none                                                   Inhouse
//   game_complete_load       standard                                               All
//   game_start_level         standard, attempts_count, sub_level_number             All
//   game_complete_level      standard, coins_earned, attempts_count                 All
//   game_failed_level        standard, attempts_count, sub_level_number             All
//   ad_impression_show_max   none                                                   Inhouse
//   ad_impression            none                                                   All
//   ad_interstitial_show     placement                                              All
//   ad_rewarded_show         placement                                              All
//
// Standard parameters, made fresh for each event: "level_number" ("MyLevel", 1 when missing), "level_id"
// ("Level_<n>") and "is_online_session" (true unless the device says the internet cannot be reached).
// Before its first frame: "bi_install" once per install ("bi_install_triggered"; "BI Install event
// sent."), then "session_start", "game_complete_load" and "game_start_level" with the attempts count
// "SameLevelPlaying_times" raised by one and stored, and "sub_level_number" = "MyLevel" (0 when missing).
#pragma once

#include "framework/analytics/IAnalytics.h"

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SendAnalytics final : public engine::Component {
public:
    SendAnalytics();

    // The World's hub unless a scene sets another before the object awakes.
    std::shared_ptr<framework::IAnalytics> m_analytics;
    // Whether the device reports the internet as reachable: the run's reachability service unless a scene
    // sets another before the object awakes; reachable when there is neither.
    std::function<bool()> internetReachable;

    void BiInstall();
    void SessionStart();
    void GameCompleteLoad();
    void GameStartLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber);
    void GameCompleteLevel(std::int32_t coinsEarned, std::int32_t attemptsCount);
    void GameFailedLevel(std::int32_t attemptsCount, std::int32_t subLevelNumber);
    void AdImpressionShowMax();
    void AdImpression();
    void AdInterstitialShow(const std::string& placement);
    void AdRewardedShow(const std::string& placement);
    framework::AnalyticsParameters GetStandardParameters() const;

    void awake() override;
    void start() override;

private:
    std::function<bool()> systemReachability();
    void send(const std::string& name, const framework::AnalyticsParameters& parameters, framework::AnalyticsType type);
};
