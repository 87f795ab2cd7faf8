// FacebookInstaller: FacebookManager from its template (a root singleton made at container start).
#pragma once

#include "FacebookManager.h"

#include "framework/composition/Installer.h"

namespace framework {

class FacebookInstaller : public PrefabInstaller<FacebookManager> {
public:
    explicit FacebookInstaller(engine::Template prefab = defaultTemplate())
        : PrefabInstaller(std::move(prefab))
    {
    }
    static engine::Template defaultTemplate();
};

}
