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

    engine::Ref<InsideGamePlayerPrefsSaver> insideGamePlayerPrefsSaver;
    engine::Ref<PlayerPrefsSaver> playerPrefsSaver;

    void StartMainGameplay();
};
