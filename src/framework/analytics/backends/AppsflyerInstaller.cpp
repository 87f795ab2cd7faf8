/*
 * Adds the device id text to the bindings of the base installer and supplies the default template,
 * whose root object carries the manager component.
 */
#include "AppsflyerInstaller.h"

#include "engine/GameObject.h"

namespace framework {

void AppsflyerInstaller::installBindings(Container& container)
{
    PrefabInstaller::installBindings(container);
    // The id is read in a factory method, so installing the bindings does not itself query the
    // SDK.
    container.bind<std::string>()
        .withId(APPSFLYER_ID)
        .fromMethod<std::string>([](Container& c) { return std::make_shared<std::string>(c.resolve<IAppsFlyerSdk>()->getAppsFlyerId()); })
        .needs<IAppsFlyerSdk>()
        .asSingle();
}

engine::Template AppsflyerInstaller::defaultTemplate()
{
    return { "AppsFlyerManager", [](engine::GameObject& root) { root.addComponent<AppsFlyerManager>(); } };
}

}
