/*
 * Wires the ad objects around one settings instance that the container hands out under three
 * types, so a value changed through one type is seen through the others. The value sender and the
 * revenue reporter come from factory functions, which read the settings when they run, not when
 * the bindings are made.
 */
#include "ApplovinAdInstaller.h"
#include "ApplovinAdManager.h"
#include "ApplovinRevenueReporter.h"
#include "ApplovinWaiter.h"
#include "RoasCacheModel.h"
#include "RoasValueSender.h"

#include "framework/ads/AdsStateChecker.h"

namespace framework {

void ApplovinAdInstaller::installBindings(Container& container)
{
    container.bind<ApplovinAdConfig>().fromInstance(m_adConfig);
    container.bind<AbstractAdConfig>().fromInstance(std::static_pointer_cast<AbstractAdConfig>(m_adConfig));
    // Tuned by remote config at start, cooldown entries included.
    container.bind<RemoteConfig>().fromInstance(std::static_pointer_cast<RemoteConfig>(m_adConfig));
    container.bindInterfacesAndSelfTo<AdsStateChecker>().asSingle();
    container.bind<RoasCacheModel>().to<RoasCacheModel>().asSingle();
    // The factories capture this shared pointer rather than the installer, so they keep the
    // settings alive and do not depend on the installer's lifetime.
    auto config = m_adConfig;
    container.bind<RoasValueSender>()
        .fromMethod<RoasValueSender>([config](Container& c) {
            // The id is optional: when none is bound, the sender gets an empty string.
            auto appsflyerId = c.tryResolve<std::string>("appsflyer_id");
            RoasValueSender::Settings settings { config->adImpressionRoasValueCacheCount(), appsflyerId ? *appsflyerId : std::string {},
                std::string(kBundleId) };
            return std::make_shared<RoasValueSender>(settings, c.resolve<RoasCacheModel>(), c.resolve<IAnalytics>());
        })
        .needs<RoasCacheModel, IAnalytics>()
        .asSingle();
    container.bind<ApplovinRevenueReporter>()
        .fromMethod<ApplovinRevenueReporter>([config](Container& c) {
            // The flags are copied here, so a change to the settings after the reporter is built
            // does not reach it.
            RoasCollection collection { config->sendAdImpressionRoasValueIOS(), config->sendAdImpressionRoasValueAndroid(),
                config->sendAdImpressionRoasValueForBanners(), kBuildMobilePlatform };
            return std::make_shared<ApplovinRevenueReporter>(c.resolve<IAnalytics>(), c.resolveAll<IAdRevenueLogger>(), c.resolve<RoasValueSender>(),
                collection);
        })
        .needs<IAnalytics, RoasValueSender>()
        .asSingle();
    container.bindInterfacesAndSelfTo<ApplovinAdManager>().asCached().nonLazy();
    container.bind<IWaiter>().to<ApplovinWaiter>().asCached();
}

}
