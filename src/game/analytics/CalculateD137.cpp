/*
 * Counts completed levels and reports each one under the time window in which it falls after the
 * install. start() stores the install time once; OnLevelCompleted() raises the stored count, takes
 * the hours from hoursSinceInstall() and passes at most one event to sendLevelCountEvent(). The
 * key-value store carries both the install time and the count from run to run, so start() has to
 * run before the hours mean anything.
 */
#include "game/analytics/CalculateD137.h"
#include "game/state/StoredKeys.h"

#include "framework/analytics/AdsAnalytics.h"

#include "engine/NumberText.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <array>
#include <charconv>

namespace {

// The hours as the log shows them: shortest round-trip text, '.' as the decimal point.
std::string hoursText(double hours)
{
    // If the conversion reports an error, the text falls back to std::to_string, which prints six
    // decimals.
    std::array<char, 32> buffer {};
    auto [end, error] = engine::toChars(buffer.data(), buffer.data() + buffer.size(), hours);
    return error == std::errc {} ? std::string(buffer.data(), end) : std::to_string(hours);
}

const char* truth(bool value)
{
    return value ? "True" : "False";
}

}

CalculateD137::CalculateD137()
{
    expose("OnLevelCompleted", [this] { OnLevelCompleted(); });
}

void CalculateD137::awake()
{
    // An analytics object set earlier is kept. The pointer may still be null after this, which
    // sendLevelCountEvent() checks for.
    if (!m_analytics)
        m_analytics = framework::AdsAnalytics::instance(world());
}

void CalculateD137::start()
{
    engine::KeyValueStore& store = world().store();
    // Presence of the key decides, not its content, so a text that cannot be parsed is kept and
    // not replaced by a later install time.
    if (store.hasKey(keys::install_time)) {
        engine::Log::info("Installation time already recorded: " + store.getText(keys::install_time));
        return;
    }
    store.setText(keys::install_time, engine::toDateText(world().clock().utcNow()));
    engine::Log::info("Installation time recorded: " + store.getText(keys::install_time));
}

double CalculateD137::hoursSinceInstall() const
{
    const std::string installed = world().store().getText(keys::install_time);
    // The 0 returned here and below puts the level in the D1 window, since OnLevelCompleted() sees
    // no difference between a failure and a fresh install.
    if (installed.empty()) {
        engine::Log::error("Installation time is not set or is invalid.");
        return 0;
    }
    auto parsed = engine::parseDateText(installed, engine::DateTimeKind::Utc);
    if (!parsed) {
        engine::Log::error("Failed to parse installation time: " + installed);
        engine::Log::warning("CalculateD137: stored \"install_time\" cannot be read: " + parsed.error() + "; hours since install are 0");
        return 0;
    }
    // Both times are UTC, so a change of time zone does not shift the window. For example, 90000
    // seconds give 25 hours, which is D3. A clock set back before the install gives negative
    // hours, which count as D1.
    const double hours = (world().clock().utcNow() - *parsed).totalSeconds() / 3600.0;
    engine::Log::info("Hours since install: " + hoursText(hours));
    return hours;
}

void CalculateD137::OnLevelCompleted()
{
    engine::KeyValueStore& store = world().store();
    // The count is stored before the window is looked up, so levels finished after D7 or without
    // analytics count too. A stored 4 becomes 5, and 5 is what the event carries.
    const int levelCount = store.getInt(keys::level_count, 0) + 1;
    store.setInt(keys::level_count, levelCount);
    engine::Log::info("Level completed. Current level count: " + std::to_string(levelCount));
    const double h = hoursSinceInstall();
    // Upper bounds belong to the earlier window: exactly 24 hours is D1 and exactly 72 is D3. Each
    // match returns, so the later checks are neither made nor logged.
    const bool d1 = h <= D1_HOURS;
    engine::Log::info(std::string("IsWithinD1 check: ") + truth(d1));
    if (d1)
        return sendLevelCountEvent("D1", "level_completed_N_d1", levelCount);
    const bool d3 = h > D1_HOURS && h <= D3_HOURS;
    engine::Log::info(std::string("IsWithinD3 check: ") + truth(d3));
    if (d3)
        return sendLevelCountEvent("D3", "level_completed_N_d3", levelCount);
    const bool d7 = h > D3_HOURS && h <= D7_HOURS;
    engine::Log::info(std::string("IsWithinD7 check: ") + truth(d7));
    if (d7)
        return sendLevelCountEvent("D7", "level_completed_N_d7", levelCount);
    engine::Log::info("Hours since install exceed D7. No event sent.");
}

void CalculateD137::sendLevelCountEvent(const char* window, const char* eventName, int levelCount)
{
    engine::Log::info(std::string("Sending event for ") + window + ": " + eventName + " with level count: " + std::to_string(levelCount));
    if (!m_analytics)
        return;
    const framework::AnalyticsParameters parameters { { "level_count", std::int32_t { levelCount } } };
    engine::Log::info(std::string("Sending analytics event: ") + eventName + " with parameters: { level_count: " + std::to_string(levelCount) + " }");
    // The hub says why it refused an event; any other IAnalytics only takes it.
    if (auto* hub = dynamic_cast<framework::AdsAnalytics*>(m_analytics.get())) {
        if (auto sent = hub->send(eventName, parameters, framework::AnalyticsType::Default, true); !sent.ok())
            engine::Log::info("Failed to send analytics event: " + sent.error());
        // Returning here keeps the same event from being handed to the hub again through
        // customEvent().
        return;
    }
    m_analytics->customEvent(eventName, parameters, framework::AnalyticsType::Default, true);
}
