// FirebaseInstaller: the Firebase start-up's bindings, in this order:
//
//   the FirebaseManager template -> one live FirebaseManager made at container start (and IRemoteConfigValues,
//                                   IFirebaseReadiness)
//   FirebaseConfig               -> the given configuration
//   IWaiter                      -> FirebaseWaiter, one cached instance
//   IRemoteConfigsMapper         -> FirebaseRemoteConfigsMapper, one cached instance
//
// The SDK (IFirebaseSdk) is the platform's: the composition root binds it. Configuration objects that remote
// config tunes are bound by their own installers with RemoteConfig among their interfaces; the manager binds
// every one of them. The Firebase analytics backend binds IFirebaseAnalyticsManager, which the waiter starts.
#pragma once

#include "FirebaseConfig.h"

#include "framework/composition/Installer.h"

#include <memory>

namespace framework {

class FirebaseInstaller : public PrefabInstaller<void> {
public:
    explicit FirebaseInstaller(std::shared_ptr<FirebaseConfig> firebaseConfig, engine::Template manager = defaultTemplate());
    void installBindings(Container& container) override;
    std::string name() const override { return "FirebaseInstaller"; }

    // The plain template: an object with a FirebaseManager on it.
    static engine::Template defaultTemplate();

private:
    std::shared_ptr<FirebaseConfig> m_firebaseConfig;
    engine::Template m_manager;
};

}
