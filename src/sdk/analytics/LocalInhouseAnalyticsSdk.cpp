/*
 * Logs the in-house SDK's calls and remembers the tracking options and whether init() has been
 * called. Events are accepted at any time, and that flag decides only whether they are marked as
 * early.
 */
#include "sdk/analytics/LocalInhouseAnalyticsSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

namespace sdk {

LocalInhouseAnalyticsSdk::LocalInhouseAnalyticsSdk(std::shared_ptr<AnalyticsCallLog> log)
    : m_log(std::move(log))
{
}

// The switch is only noted; turning it off does not stop this log.
void LocalInhouseAnalyticsSdk::setLogging(bool enabled)
{
    m_log->append("setLogging", { { "enabled", enabled } });
}

void LocalInhouseAnalyticsSdk::setTrackingOptions(const framework::InhouseTrackingOptions& options)
{
    // Replaces the earlier options as a whole. They are kept and logged but do not alter the
    // events logged here.
    m_trackingOptions = options;
    m_log->append("setTrackingOptions", { { "disableCity", options.disableCity }, { "disableIPAddress", options.disableIPAddress },
        { "disableIDFA", options.disableIDFA }, { "disableCountry", options.disableCountry },
        { "disableCarrier", options.disableCarrier }, { "disableADID", options.disableADID },
        { "disableIDFV", options.disableIDFV } });
}

void LocalInhouseAnalyticsSdk::trackSessionEvents(bool track)
{
    m_log->append("trackSessionEvents", { { "track", track } });
}

void LocalInhouseAnalyticsSdk::init(const std::string& serverUrl, const std::string& apiKey)
{
    m_initialized = true;
    // Only whether a key was given is logged, so the key's text stays out of the log.
    m_log->append("init", { { "serverUrl", serverUrl }, { "apiKeySet", !apiKey.empty() } });
}

void LocalInhouseAnalyticsSdk::logEvent(const std::string& eventName, const framework::AnalyticsParameters& eventProperties)
{
    m_log->append("logEvent", [&](CallFieldsWriter& fields) {
        fields.field("name", eventName).key("properties").parameters(eventProperties);
        // An event sent too early is kept and marked; the field is absent after init().
        if (!m_initialized)
            fields.field("beforeInit", true);
    });
}

}
