// CoreLoadingInstaller: the boot loader's bindings.
//
//   the CoreLoader template -> one live CoreLoader made at container start
//   IWaitersController      -> WaitersController, single, made at container start
//   "AutoStartWaiters"      -> false, so the sequence is built when the CoreLoader asks for it
#pragma once

#include "CoreLoader.h"

#include "framework/composition/Installer.h"

namespace framework {

class CoreLoadingInstaller : public PrefabInstaller<CoreLoader> {
public:
    using PrefabInstaller<CoreLoader>::PrefabInstaller;
    void installBindings(Container& container) override;

    // The plain template: an object with a CoreLoader on it.
    static engine::Template defaultTemplate();
};

}
