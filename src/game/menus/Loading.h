// Loading: the component of "LoadingScene" that picks the next scene and loads it in the background.
//
// The very first start goes straight to "MainGamePlay" ("PlayingFirstTimeLoading"); later ones go to
// "MainMenu" when `firstLoadScreen` is set and to "MainGamePlay" when it is not. Activation is held back
// until the load reaches 0.9, then allowed.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

class Loading final : public engine::Component {
public:
    Loading();

    std::string sceneName;
    engine::Setting<bool> firstLoadScreen;

    static auto links()
    {
        using T = Loading;
        return engine::links(engine::setting("firstLoadScreen", &T::firstLoadScreen, false));
    }

    void StartLoading();

    void start() override;

private:
    engine::Routine follow(std::string scene);
};
