// getLoading: a control's way to run the loading scene's choice again (`Loading.StartLoading()`).
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Loading;

class getLoading final : public engine::Component {
public:
    getLoading();

    engine::Link<Loading> loading;

    static auto links()
    {
        using T = getLoading;
        return engine::links(engine::optional("loading", &T::loading));
    }

    // Without a `loading` the scene was wired wrong: a warning names this object and nothing loads.
    void SetLoad();
};
