/*
 * Connects the AppsFlyer SDK to the game: start() brings it up with this object as its callback
 * target, and the callbacks pass the attribution answer through keep(), success and failure alike.
 * inject() has to run before start(), which uses the SDK and the configuration unchecked.
 */
#include "AppsFlyerManager.h"

#include "BackendValues.h"

#include "engine/Log.h"

namespace framework {

void AppsFlyerManager::inject(std::shared_ptr<IAppsFlyerSdk> sdk, std::shared_ptr<AppsFlyerConfig> config,
    std::shared_ptr<ConversionData> conversionData)
{
    m_sdk = std::move(sdk);
    m_config = std::move(config);
    m_conversionData = std::move(conversionData);
}

void AppsFlyerManager::start()
{
    // Debug mode is set ahead of initSdk so that it already holds during initialisation.
    if (m_config->m_isDebugging)
        m_sdk->setIsDebug(true);
    m_sdk->initSdk(m_config->Key.key(), m_config->AppId.value(), this);
    m_sdk->startSdk();
    engine::Log::info("AppsFlyer.startSDK");
}

void AppsFlyerManager::onDestroy()
{
    // The SDK was given a raw pointer to this object, so it has to be withdrawn before the object
    // goes away. The pointer is null if inject() never ran.
    if (m_sdk)
        m_sdk->removeConversionDataTarget(this);
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData)
{
    m_sdk->aFLog("onConversionDataSuccess", conversionData);
    auto dictionary = m_sdk->conversionDataToDictionary(conversionData);
    if (!dictionary.ok()) {
        engine::Log::warning("Appsflyer conversion data not read: " + dictionary.error());
        keep({});
        return;
    }
    keep(std::move(dictionary.value()));
}

void AppsFlyerManager::onConversionDataFail(const std::string& error)
{
    engine::Log::warning("Appsflyer onConversionDataFail, error: " + error);
    keep({});
}

// Replaces whatever was kept before, so a failure after a success leaves an empty map.
// ConversionData is optional and is told after the member is updated.
void AppsFlyerManager::keep(AnalyticsParameters dictionary)
{
    m_conversionDataDictionary = std::move(dictionary);
    if (m_conversionData)
        m_conversionData->init(m_conversionDataDictionary);
}

void AppsFlyerManager::logAdRevenue(const std::string& monetizationNetworkName, double revenue, const std::string& currency,
    const AnalyticsParameters& additionalParams)
{
    m_sdk->logAdRevenue(monetizationNetworkName, AppsFlyerAdRevenueMediationNetworkType::ApplovinMax, revenue, currency,
        toTextParameters(&additionalParams));
}

}
