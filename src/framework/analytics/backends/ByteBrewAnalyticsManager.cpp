/*
 * Starts the ByteBrew SDK once the base class has done its own creation step, then passes each
 * event on with its parameters turned into text, the SDK being called directly with no readiness
 * check here.
 */
#include "ByteBrewAnalyticsManager.h"

#include "BackendValues.h"

namespace framework {

ByteBrewAnalyticsManager::ByteBrewAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> model, std::shared_ptr<IByteBrewSdk> sdk)
    : AnalyticsManager(std::move(analytics), std::move(model))
    , m_sdk(std::move(sdk))
{
}

void ByteBrewAnalyticsManager::created()
{
    AnalyticsManager::created();
    m_sdk->initializeByteBrew();
}

void ByteBrewAnalyticsManager::sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    m_sdk->newCustomEvent(customEvent, toTextParameters(&customEventParams));
}

}
