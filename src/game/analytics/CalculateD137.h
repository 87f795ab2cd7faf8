// CalculateD137: the install time and the events that count levels completed within 1, 3 or 7 days of it
// (scene object "Analytics_SDK", beside SendAnalytics).
//
// Before its first frame the install time is recorded once per install: UTC now as date text under
// "install_time" ("Installation time recorded: <text>"; later starts log "Installation time already
// recorded: <text>"). OnLevelCompleted() raises "level_count" and sends, for h hours since the install:
//
//   h <= 24          level_completed_N_d1
//   24 < h <= 72     level_completed_N_d3
//   72 < h <= 168    level_completed_N_d7
//   h > 168          nothing ("Hours since install exceed D7. No event sent.")
//
// with "level_count" = the new count, to the Default backends with the default parameters. A missing or
// unreadable install time is logged as an error and counts as h = 0. Each step is logged as written below.
#pragma once

#include "framework/analytics/IAnalytics.h"

#include "engine/Component.h"

#include <memory>

class CalculateD137 final : public engine::Component {
public:
    static constexpr double D1_HOURS = 24;
    static constexpr double D3_HOURS = 72;
    static constexpr double D7_HOURS = 168;

    CalculateD137();

    // The World's hub unless a scene sets another before the object awakes.
    std::shared_ptr<framework::IAnalytics> m_analytics;

    void OnLevelCompleted();

    void awake() override;
    void start() override;

private:
    double hoursSinceInstall() const;
    void sendLevelCountEvent(const char* window, const char* eventName, int levelCount);
};
