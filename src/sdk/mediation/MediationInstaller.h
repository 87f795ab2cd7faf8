// MediationInstaller: the desktop stand-in of the mediation SDK, and the ad adapter's settings taken from
// its script.
//
//   IMaxSdk, INetworkReachability, MediationSdk -> one MediationSdk on the World's main loop
// adapterConfig() gives the ApplovinAdConfig to install with: the script's key and ad unit ids (the same
// id on both platforms), which $COILIX_MAX_SDK_KEY, $COILIX_MAX_REWARDED_AD_UNIT,
// $COILIX_MAX_INTERSTITIAL_AD_UNIT and $COILIX_MAX_BANNER_AD_UNIT replace when set.
#pragma once

#include "MediationScript.h"

#include "framework/ads/applovin/ApplovinAdConfig.h"
#include "framework/composition/Installer.h"

#include <memory>

namespace sdk {

class MediationSdk;

class MediationInstaller : public framework::Installer {
public:
    explicit MediationInstaller(MediationScript script)
        : m_script(std::move(script))
    {
    }
    void installBindings(framework::Container& container) override;
    std::string name() const override { return "MediationInstaller"; }

    // The adapter's settings: the script's ids, then the environment's; one cooldown per ad type.
    static std::shared_ptr<framework::ApplovinAdConfig> adapterConfig(const MediationScript& script);

private:
    MediationScript m_script;
};

}
