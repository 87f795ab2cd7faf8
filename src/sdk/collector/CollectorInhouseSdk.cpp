#include "sdk/collector/CollectorInhouseSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

#include <cstdlib>

namespace sdk {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string {};
}

}

CollectorOverride collectorOverrideFromEnvironment()
{
    return CollectorOverride { environment("COILIX_COLLECTOR_URL"), environment("COILIX_COLLECTOR_KEY") };
}

CollectorInhouseSdk::CollectorInhouseSdk(std::shared_ptr<LocalInhouseAnalyticsSdk> local, std::shared_ptr<CollectorClient> client,
    CollectorOverride override)
    : m_local(std::move(local))
    , m_client(std::move(client))
    , m_override(std::move(override))
{
}

void CollectorInhouseSdk::setLogging(bool enabled)
{
    m_local->setLogging(enabled);
}

void CollectorInhouseSdk::setTrackingOptions(const framework::InhouseTrackingOptions& options)
{
    m_local->setTrackingOptions(options);
    const bool everythingOff = options.disableCity && options.disableIPAddress && options.disableIDFA && options.disableCountry
        && options.disableCarrier && options.disableADID;
    m_client->setConsent(!everythingOff);
}

void CollectorInhouseSdk::trackSessionEvents(bool track)
{
    m_local->trackSessionEvents(track);
}

void CollectorInhouseSdk::init(const std::string& serverUrl, const std::string& apiKey)
{
    m_local->init(serverUrl, apiKey);
    m_client->configure(m_override.address.empty() ? serverUrl : m_override.address,
        m_override.apiKey.empty() ? apiKey : m_override.apiKey);
}

void CollectorInhouseSdk::logEvent(const std::string& eventName, const framework::AnalyticsParameters& eventProperties)
{
    m_local->logEvent(eventName, eventProperties);
    m_client->enqueue(eventName, toJson(eventProperties));
}

}
