/*
 * Gathers the bindings for Firebase start-up, with the manager made from a template and the rest
 * bound by type or by instance.
 */
#include "FirebaseInstaller.h"

#include "FirebaseManager.h"
#include "FirebaseWaiter.h"

#include "framework/remote/FirebaseRemoteConfigsMapper.h"

namespace framework {

// A null configuration is replaced by a default-constructed one, so the instance bound later is
// never null and carries the struct's defaults, such as the 10 second wait.
FirebaseInstaller::FirebaseInstaller(std::shared_ptr<FirebaseConfig> firebaseConfig, engine::Template manager)
    : m_firebaseConfig(firebaseConfig ? std::move(firebaseConfig) : std::make_shared<FirebaseConfig>())
    , m_manager(std::move(manager))
{
}

void FirebaseInstaller::installBindings(Container& container)
{
    bindPrefab<FirebaseManager>(container, m_manager);
    container.bind<FirebaseConfig>().fromInstance(m_firebaseConfig);
    container.bind<IWaiter>().to<FirebaseWaiter>().asCached();
    container.bind<IRemoteConfigsMapper>().to<FirebaseRemoteConfigsMapper>().asCached();
}

engine::Template FirebaseInstaller::defaultTemplate()
{
    return { "FirebaseManager", [](engine::GameObject& root) { root.addComponent<FirebaseManager>(); } };
}

}
