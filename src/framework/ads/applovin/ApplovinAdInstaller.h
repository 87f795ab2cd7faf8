// ApplovinAdInstaller: the ads over the mediation SDK.
//
//   ApplovinAdConfig (and AbstractAdConfig, RemoteConfig) -> the given settings object
//   IAdsStateChecker                        -> AdsStateChecker, single
//   ApplovinAdManager (IAds, AbstractAdManager, initialisable, disposable) -> one cached instance
//   IWaiter                                 -> ApplovinWaiter (order 2), one cached instance
//   RoasCacheModel, RoasValueSender, ApplovinRevenueReporter -> one each (every IAdRevenueLogger bound gets
//                                              each revenue)
// The SDK itself (IMaxSdk), the internet probe and the analytics hub come from other installers; the
// system's reachability (INetworkReachability) and "appsflyer_id" are optional.
#pragma once

#include "ApplovinAdConfig.h"

#include "framework/composition/Installer.h"

#include <memory>

namespace framework {

class ApplovinAdInstaller : public Installer {
public:
    // The application's bundle identifier, sent with the revenue batch.
    static constexpr const char* kBundleId = "com.coilix.game";

    explicit ApplovinAdInstaller(std::shared_ptr<ApplovinAdConfig> adConfig)
        : m_adConfig(std::move(adConfig))
    {
    }
    void installBindings(Container& container) override;

private:
    std::shared_ptr<ApplovinAdConfig> m_adConfig;
};

}
