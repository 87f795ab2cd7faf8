// AnalyticsData: the analytics record of this install (launch times, sessions, milestones already sent).
//
// Times are date text ("yyyy-MM-dd HH:mm:ss", engine/DateText.h) on the clock each field names; empty means
// not set yet. The record is stored under "AnalyticsData" with its fields in this order.
#pragma once

#include "framework/utils/TypeExtension.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace framework {

struct AnalyticsData {
    static constexpr std::string_view kTypeName = "AnalyticsData";

    std::string m_firstLaunch; // UTC, set once at the first launch
    std::string m_lastLaunch; // local; the first launch sets it one day back
    std::int32_t m_sessionsCount = 0;
    std::string m_sessionStartTime; // local
    std::string m_gameStartTime; // local: the last session start or resume
    std::int32_t m_rewardVideoWatchCount = 0;
    std::int32_t m_loggedRewardVideoWatchCount = 0;
    std::int32_t m_loggedSet_level_finished = 0;
    std::int32_t m_loggedSet_level_completed_N_d7 = 0;

    static constexpr auto kFields = std::make_tuple(field("m_firstLaunch", &AnalyticsData::m_firstLaunch),
        field("m_lastLaunch", &AnalyticsData::m_lastLaunch),
        field("m_sessionsCount", &AnalyticsData::m_sessionsCount),
        field("m_sessionStartTime", &AnalyticsData::m_sessionStartTime),
        field("m_gameStartTime", &AnalyticsData::m_gameStartTime),
        field("m_rewardVideoWatchCount", &AnalyticsData::m_rewardVideoWatchCount),
        field("m_loggedRewardVideoWatchCount", &AnalyticsData::m_loggedRewardVideoWatchCount),
        field("m_loggedSet_level_finished", &AnalyticsData::m_loggedSet_level_finished),
        field("m_loggedSet_level_completed_N_d7", &AnalyticsData::m_loggedSet_level_completed_N_d7));
};

}
