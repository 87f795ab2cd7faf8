// ByteBrewAnalyticsManager: the ByteBrew backend (bit ByteBrew): the SDK is initialised when the backend is
// made; events go out as custom events with text maps (BackendValues.h). Always ready.
#pragma once

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/sdk/IByteBrewSdk.h"
#include "framework/composition/Inject.h"

namespace framework {

class ByteBrewAnalyticsManager : public AnalyticsManager {
public:
    using Inject = framework::Inject<AdsAnalytics, AnalyticsModel, IByteBrewSdk>;

    ByteBrewAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> model,
        std::shared_ptr<IByteBrewSdk> sdk);

    AnalyticsType analyticsType() const override { return AnalyticsType::ByteBrew; }
    bool isInitialized() const override { return true; }
    void created() override;

protected:
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

private:
    std::shared_ptr<IByteBrewSdk> m_sdk;
};

}
