#include "AdsInstaller.h"

#include "AdsAnalytics.h"
#include "AnalyticsModel.h"
#include "ConversionData.h"

#include "engine/World.h"

namespace framework {

void AdsInstaller::installBindings(Container& container)
{
    auto hub = AdsAnalytics::instance();
    container.bind<AdsAnalytics>().fromInstance(hub);
    container.bind<IAnalytics>().fromInstance(hub);
    container.bind<AnalyticsModel>()
        .fromMethod<AnalyticsModel>([](Container& c) {
            auto world = c.resolve<engine::World>();
            std::shared_ptr<const engine::Clock> clock(world, &world->clock());
            return std::make_shared<AnalyticsModel>(c.resolve<IStorage>(), std::move(clock));
        })
        .needs<engine::World, IStorage>()
        .asSingle();
    container.bind<ConversionData>().to<ConversionData>().asSingle();
}

}
