/*
 * Logs the SDK's calls and plays out initialization as a delayed answer. init() only notes the
 * request and sets a timer; isInitialized() can turn true only when that timer fires. The other
 * calls do not check that state, so they are logged before and after it alike.
 */
#include "sdk/analytics/LocalFacebookSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

namespace sdk {

LocalFacebookSdk::LocalFacebookSdk(std::shared_ptr<AnalyticsCallLog> log, rx::MainLoop& loop, Options options)
    : m_log(std::move(log))
    , m_loop(loop)
    , m_options(options)
{
}

void LocalFacebookSdk::init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity)
{
    m_log->append("init");
    // The stand-in never covers the game view, so the hide callback is kept by nobody.
    (void)onHideUnity;
    m_initAnswer = m_loop.timer(
        m_options.initSeconds,
        [this, onInitComplete = std::move(onInitComplete)] {
            // The state is set before the callback runs, so a callback that asks isInitialized()
            // sees the outcome. The callback also runs when initialization fails, and may be
            // empty.
            m_initialized = m_options.initSucceeds;
            m_log->append("initComplete", { { "initialized", m_initialized } });
            if (onInitComplete)
                onInitComplete();
        },
        rx::TimeKind::Real);
}

void LocalFacebookSdk::activateApp()
{
    m_log->append("activateApp");
}

void LocalFacebookSdk::logAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
    const framework::AnalyticsParameters& parameters)
{
    m_log->append("logAppEvent", [&](CallFieldsWriter& fields) {
        fields.field("name", logEvent).key("valueToSum");
        // The key is written even without a sum, with null as its value, since a key must have
        // one. Widening shows the float's exact value: 0.1f is logged as 0.10000000149011612.
        if (valueToSum)
            fields.number(static_cast<double>(*valueToSum));
        else
            fields.null();
        fields.key("parameters").parameters(parameters);
    });
}

void LocalFacebookSdk::setAutoLogAppEventsEnabled(bool enabled)
{
    m_log->append("setAutoLogAppEventsEnabled", { { "enabled", enabled } });
}

void LocalFacebookSdk::setAdvertiserIdCollectionEnabled(bool enabled)
{
    m_log->append("setAdvertiserIdCollectionEnabled", { { "enabled", enabled } });
}

}
