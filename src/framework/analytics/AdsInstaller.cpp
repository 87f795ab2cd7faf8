/*
 * Binds the analytics services into a container, then runs the backend bindings it was constructed
 * with, in list order. The hub is picked once and bound under both its class and its interface, so
 * either lookup leads to the same object.
 */
#include "AdsInstaller.h"

#include "AdsAnalytics.h"
#include "AnalyticsModel.h"
#include "ConversionData.h"
#include "UAEventsController.h"
#include "UAEventsWaiter.h"

#include "backends/AmplitudeAnalyticsManager.h"
#include "backends/AppsflyerAnalyticsManager.h"
#include "backends/ByteBrewAnalyticsManager.h"
#include "backends/FacebookAnalyticsManager.h"
#include "backends/FirebaseAnalyticsManager.h"

#include "engine/World.h"

namespace framework {

std::vector<AdsInstaller::BackendBinding> AdsInstaller::applicationBackends()
{
    return { backend<FacebookAnalyticsManager>(), backend<FirebaseAnalyticsManager>(), backend<AppsflyerAnalyticsManager>(),
        backend<AmplitudeAnalyticsManager>(), backend<ByteBrewAnalyticsManager>() };
}

void AdsInstaller::installBindings(Container& container)
{
    container.bind<UAEventsConfig>().fromInstance(std::make_shared<UAEventsConfig>(m_uaEventsConfig));
    container.bindInterfacesAndSelfTo<UAEventsController>().asCached().nonLazy();
    // A container without a World gets a detached hub, shared with no other container.
    auto hub = container.world() ? AdsAnalytics::instance(*container.world()) : AdsAnalytics::makeDetached();
    container.bind<AdsAnalytics>().fromInstance(hub);
    container.bind<IAnalytics>().fromInstance(hub);
    container.bind<AnalyticsModel>()
        .fromMethod<AnalyticsModel>([](Container& c) {
            auto world = c.resolve<engine::World>();
            // The aliasing constructor: the pointer refers to the clock inside the World but
            // shares ownership with the World pointer, so the model's clock keeps that ownership
            // for as long as it is held.
            std::shared_ptr<const engine::Clock> clock(world, &world->clock());
            return std::make_shared<AnalyticsModel>(c.resolve<IStorage>(), std::move(clock));
        })
        .needs<engine::World, IStorage>()
        .asSingle();
    container.bind<ConversionData>().to<ConversionData>().asSingle();
    container.bind<IWaiter>().to<UAEventsWaiter>().asCached();
    for (const auto& bind : m_backends)
        bind(container);
}

}
