/*
 * Sends events to AppsFlyer as text maps and applies the privacy status through one handler, which
 * created() also uses for a status already in force.
 */
#include "AppsflyerAnalyticsManager.h"

#include "BackendValues.h"

namespace framework {

AppsflyerAnalyticsManager::AppsflyerAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> model, std::shared_ptr<IAppsFlyerSdk> sdk)
    : AnalyticsManager(std::move(analytics), std::move(model))
    , m_sdk(std::move(sdk))
{
}

void AppsflyerAnalyticsManager::created()
{
    AnalyticsManager::created();
    // This test only decides whether the handler runs; the handler itself anonymises for exactly
    // Disabled, not for every status that isEnabled() refuses.
    if (!isEnabled(sendStatus()))
        onShareAnalyticsDataValueSet(sendStatus());
}

void AppsflyerAnalyticsManager::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    AnalyticsManager::onShareAnalyticsDataValueSet(status);
    if (status == AnalyticsStatus::Disabled)
        m_sdk->anonymizeUser(true);
}

void AppsflyerAnalyticsManager::sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    m_sdk->sendEvent(customEvent, toTextParameters(&customEventParams));
}

}
