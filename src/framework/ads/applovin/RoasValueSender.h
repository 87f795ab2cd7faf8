// RoasValueSender: collects paid-impression revenues into the persisted batch and sends the batch to the
// attribution backend as one "ad_impression_roas_value" event.
//
// addEvent() counts one report, logs the batch and saves it; the report that brings the count to the batch
// size sends it instead. send() (also called by the ad adapter when the application is paused) sends a batch
// holding at least one report and empties it; an empty batch sends nothing. The batch is emptied once the
// event is handed to the analytics hub: what a backend does with it is the hub's concern.
//
// A revenue the batch sum cannot take (out of range) does not vanish: the batch so far is sent, and the
// report starts the next one.
#pragma once

#include "RoasCacheModel.h"

#include "framework/analytics/Decimal.h"
#include "framework/analytics/IAnalytics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace framework {

class RoasValueSender {
public:
    struct Settings {
        std::int32_t cacheCount = 20; // reports per batch (the ad config's AdImpressionRoasValueCacheCount)
        std::string appsflyerDeviceId; // bound under "appsflyer_id"
        std::string bundleId; // the application's bundle identifier
    };

    static constexpr std::string_view kEventName = "ad_impression_roas_value";

    RoasValueSender(Settings settings, std::shared_ptr<RoasCacheModel> cache, std::shared_ptr<IAnalytics> analytics);

    void addEvent(const Decimal& revenue);
    void send();

    const RoasCacheModel& cache() const { return *m_cache; }

private:
    void logBatch() const;

    Settings m_settings;
    std::shared_ptr<RoasCacheModel> m_cache;
    std::shared_ptr<IAnalytics> m_analytics;
};

}
