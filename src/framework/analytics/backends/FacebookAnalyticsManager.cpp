/*
 * Links the Facebook SDK to the analytics hub. A subscription to FacebookManager's flag triggers
 * the ready steps, and sharing is set from the status then and on later changes. Events pass
 * through unchanged.
 */
#include "FacebookAnalyticsManager.h"

namespace framework {

FacebookAnalyticsManager::FacebookAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> model, std::shared_ptr<IFacebookSdk> sdk, std::shared_ptr<FacebookManager> facebookManager)
    : AnalyticsManager(std::move(analytics), std::move(model))
    , m_sdk(std::move(sdk))
    , m_facebookManager(std::move(facebookManager))
{
}

void FacebookAnalyticsManager::created()
{
    AnalyticsManager::created();
    // The current value is delivered as well as later ones, so an SDK that came up earlier is not
    // missed; the initial false is skipped.
    m_disposable = m_facebookManager->isInitialized().subscribeWithCurrent([this](const bool& initialized) {
        if (!initialized)
            return;
        onInitialized();
        setSharing(isEnabled(sendStatus()));
    });
}

void FacebookAnalyticsManager::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    AnalyticsManager::onShareAnalyticsDataValueSet(status);
    // A change before the SDK is up is not applied here; the subscription reads the status when
    // the SDK becomes ready.
    if (m_sdk->isInitialized())
        setSharing(isEnabled(status));
}

void FacebookAnalyticsManager::dispose()
{
    // The callback captures this object, so the subscription ends before the base class is torn
    // down.
    m_disposable.dispose();
    AnalyticsManager::dispose();
}

void FacebookAnalyticsManager::sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    m_sdk->logAppEvent(customEvent, 0.0f, customEventParams);
}

void FacebookAnalyticsManager::setSharing(bool enabled)
{
    m_sdk->setAutoLogAppEventsEnabled(enabled);
    m_sdk->setAdvertiserIdCollectionEnabled(enabled);
}

}
