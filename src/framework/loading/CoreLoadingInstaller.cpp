/*
 * Binds the boot loader, the waiters controller and its auto-start switch, and supplies a minimal
 * loader template.
 */
#include "CoreLoadingInstaller.h"
#include "WaitersController.h"

namespace framework {

void CoreLoadingInstaller::installBindings(Container& container)
{
    PrefabInstaller<CoreLoader>::installBindings(container);
    container.bindInterfacesAndSelfTo<WaitersController>().asSingle().nonLazy();
    // With nothing bound here the controller would take true and build the sequence in
    // initialize().
    container.bind<bool>().withId(WaitersController::AUTO_START_WAITERS_ID).fromInstance(std::make_shared<bool>(false));
}

engine::Template CoreLoadingInstaller::defaultTemplate()
{
    return { "CoreLoader", [](engine::GameObject& root) { root.addComponent<CoreLoader>(); } };
}

}
