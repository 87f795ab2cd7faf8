/*
 * Passes hub events to the in-house SDK and turns the data-sharing status into the SDK's tracking
 * switches. The SDK is set up once in created(); that path and every later status change go
 * through applyTrackingOptions(), so both apply the same rules. Events reach the SDK with no
 * conversion.
 */
#include "AmplitudeAnalyticsManager.h"

namespace framework {

AmplitudeAnalyticsManager::AmplitudeAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> model, std::shared_ptr<IInhouseAnalyticsSdk> sdk,
    std::shared_ptr<InhouseAnalyticsSettings> settings)
    : AnalyticsManager(std::move(analytics), std::move(model))
    , m_sdk(std::move(sdk))
    , m_settings(std::move(settings))
{
}

// One flag, the inverse of isEnabled(status), drives every switch except IDFV, so the others are
// either all disabled or all left on.
InhouseTrackingOptions AmplitudeAnalyticsManager::trackingOptionsFor(AnalyticsStatus status)
{
    const bool off = !isEnabled(status);
    InhouseTrackingOptions options;
    options.disableCity = off;
    options.disableIPAddress = off;
    options.disableIDFA = off;
    options.disableCountry = off;
    options.disableCarrier = off;
    options.disableADID = off;
    options.disableIDFV = false;
    return options;
}

void AmplitudeAnalyticsManager::created()
{
    AnalyticsManager::created();
    m_sdk->setLogging(true);
    // The options go in before init, so the SDK already holds them when it starts.
    applyTrackingOptions(sendStatus());
    m_sdk->init(m_settings->ProdUrl, m_settings->AmplitudeKey.key());
}

void AmplitudeAnalyticsManager::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    AnalyticsManager::onShareAnalyticsDataValueSet(status);
    applyTrackingOptions(status);
}

void AmplitudeAnalyticsManager::applyTrackingOptions(AnalyticsStatus status)
{
    m_sdk->setTrackingOptions(trackingOptionsFor(status));
    m_sdk->trackSessionEvents(true);
}

void AmplitudeAnalyticsManager::sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    m_sdk->logEvent(customEvent, customEventParams);
}

}
