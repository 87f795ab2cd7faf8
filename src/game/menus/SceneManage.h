// SceneManage: the way from the main menu into level play: both savers save, then "LoadingScene" loads and
// continues to "MainGamePlay". Either saver may be missing from a scene.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class InsideGamePlayerPrefsSaver;
class PlayerPrefsSaver;

class SceneManage final : public engine::Component {
public:
    SceneManage();

    engine::Link<InsideGamePlayerPrefsSaver> insideGamePlayerPrefsSaver;
    engine::Link<PlayerPrefsSaver> playerPrefsSaver;

    static auto links()
    {
        using T = SceneManage;
        return engine::links(engine::optional("insideGamePlayerPrefsSaver", &T::insideGamePlayerPrefsSaver),
            engine::required("playerPrefsSaver", &T::playerPrefsSaver));
    }

    void StartMainGameplay();
};
