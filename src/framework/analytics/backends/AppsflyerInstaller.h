// AppsflyerInstaller: AppsFlyerManager from its template (a root singleton made at container start, also
// bound as IAdRevenueLogger), and the text with the id "appsflyer_id": the AppsFlyer device id as the SDK
// reads it.
#pragma once

#include "AppsFlyerManager.h"

#include "framework/composition/Installer.h"

namespace framework {

class AppsflyerInstaller : public PrefabInstaller<AppsFlyerManager> {
public:
    static constexpr const char* APPSFLYER_ID = "appsflyer_id";

    explicit AppsflyerInstaller(engine::Template prefab = defaultTemplate())
        : PrefabInstaller(std::move(prefab))
    {
    }
    void installBindings(Container& container) override;
    static engine::Template defaultTemplate();
};

}
