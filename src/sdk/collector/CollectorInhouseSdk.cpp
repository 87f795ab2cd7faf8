/*
 * Passes the in-house SDK's calls to the local SDK first, then gives the collector client what it
 * needs: the tracking options reduced to one consent flag, the address and key from init(), and
 * each logged event with its parameters turned into JSON. The logging and session switches stop at
 * the local SDK.
 */
#include "sdk/collector/CollectorInhouseSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

namespace sdk {

CollectorInhouseSdk::CollectorInhouseSdk(std::shared_ptr<LocalInhouseAnalyticsSdk> local, std::shared_ptr<CollectorClient> client)
    : m_local(std::move(local))
    , m_client(std::move(client))
{
}

void CollectorInhouseSdk::setLogging(bool enabled)
{
    m_local->setLogging(enabled);
}

void CollectorInhouseSdk::setTrackingOptions(const framework::InhouseTrackingOptions& options)
{
    m_local->setTrackingOptions(options);
    // One flag left false is enough to keep consent granted.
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
    m_client->configure(serverUrl, apiKey);
}

void CollectorInhouseSdk::logEvent(const std::string& eventName, const framework::AnalyticsParameters& eventProperties)
{
    m_local->logEvent(eventName, eventProperties);
    m_client->enqueue(eventName, toJson(eventProperties));
}

}
