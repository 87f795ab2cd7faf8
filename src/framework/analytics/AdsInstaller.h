// AdsInstaller: the analytics services.
//
//   AdsAnalytics (and IAnalytics) -> the World's hub AdsAnalytics::instance(world), so senders that reach it
//                                    through instance(world) and backends injected with it meet
//   AnalyticsModel                -> single, on the World's clock
//   ConversionData                -> single
//   each backend of the list      -> single, made at start; it registers with the hub when the container
//                                    initialises it (empty unless the composition gives the list)
// The backends' SDKs and settings are bound by the composition root.
#pragma once

#include "framework/composition/Installer.h"

#include <functional>
#include <vector>

namespace framework {

class AdsInstaller : public Installer {
public:
    using BackendBinding = std::function<void(Container&)>;

    explicit AdsInstaller(std::vector<BackendBinding> backends = {})
        : m_backends(std::move(backends))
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
};

}
