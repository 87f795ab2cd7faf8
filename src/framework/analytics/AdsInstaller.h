// AdsInstaller: the analytics services.
//
//   UAEventsConfig                -> the given milestones (the defaults when none are given)
//   UAEventsController            -> cached, made at start (it follows rewarded videos from then on)
//   AdsAnalytics (and IAnalytics) -> the World's hub AdsAnalytics::instance(world), so senders that reach it
//                                    through instance(world) and backends injected with it meet
//   AnalyticsModel                -> single, on the World's clock
//   ConversionData                -> single
//   UAEventsWaiter                -> an IWaiter, cached (order 1)
//   each backend of the list      -> single, made at start; it registers with the hub when the container
//                                    initialises it (empty unless the composition gives the list)
// The backends' SDKs and settings are bound by the composition root.
#pragma once

#include "UAEventsConfig.h"

#include "framework/composition/Installer.h"

#include <functional>
#include <vector>

namespace framework {

class AdsInstaller : public Installer {
public:
    using BackendBinding = std::function<void(Container&)>;

    explicit AdsInstaller(std::vector<BackendBinding> backends = {}, UAEventsConfig uaEventsConfig = {})
        : m_backends(std::move(backends))
        , m_uaEventsConfig(std::move(uaEventsConfig))
    {
    }

    template<class Manager>
    static BackendBinding backend()
    {
        return [](Container& container) { container.bindInterfacesAndSelfTo<Manager>().asSingle().nonLazy(); };
    }
    // The application's five: Facebook, Firebase, AppsFlyer, the in-house endpoint and ByteBrew.
    static std::vector<BackendBinding> applicationBackends();

    void installBindings(Container& container) override;

private:
    std::vector<BackendBinding> m_backends;
    UAEventsConfig m_uaEventsConfig;
};

}
