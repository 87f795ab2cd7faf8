/*
 * Gathers ad revenue in the cache model and turns a batch into one analytics event. addEvent()
 * adds to the cache and calls send() once the count reaches the configured size; send() can also
 * be called earlier for a partial batch. The progress lives in the cache, so a sender built over a
 * loaded one continues its count.
 */
#include "RoasValueSender.h"

#include "engine/Log.h"

namespace framework {

RoasValueSender::RoasValueSender(Settings settings, std::shared_ptr<RoasCacheModel> cache, std::shared_ptr<IAnalytics> analytics)
    : m_settings(std::move(settings))
    , m_cache(std::move(cache))
    , m_analytics(std::move(analytics))
{
}

void RoasValueSender::addEvent(const Decimal& revenue)
{
    auto added = m_cache->add(revenue);
    if (!added.ok()) {
        engine::Log::error("Roas events cache: {0}; the batch is sent and the report starts the next one", added.error());
        // Sending empties the batch, so a second refusal means this revenue does not fit even
        // alone; it is then logged and dropped.
        send();
        added = m_cache->add(revenue);
        if (!added.ok()) {
            engine::Log::error("Roas events cache: a revenue of {0} cannot be counted: {1}", revenue.toText(), added.error());
            return;
        }
    }
    logBatch();
    // With a size of 20 and 19 reports stored, this report makes 20 and sends; a size of 0 or 1
    // sends each report at once.
    if (m_cache->data().EventsCount >= m_settings.cacheCount)
        send();
}

void RoasValueSender::send()
{
    const RoasCacheStorage& batch = m_cache->data();
    if (batch.EventsCount == 0)
        return;
    AnalyticsParameters parameters;
    parameters["af_revenue"] = batch.RevenueValue;
    parameters["appsflyer_device_id"] = m_settings.appsflyerDeviceId;
    parameters["bundle_id"] = m_settings.bundleId;
    parameters["eventCurrency"] = std::string("USD");
    m_analytics->customEvent(std::string(kEventName), parameters, AnalyticsType::Appsflyer, false);
    m_cache->clear();
}

void RoasValueSender::logBatch() const
{
    const RoasCacheStorage& batch = m_cache->data();
    engine::Log::info("Roas events cache, events count: {0}, revenue value: {1}", batch.EventsCount, batch.RevenueValue.toText());
}

}
