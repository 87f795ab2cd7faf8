// FirstDailyReward: a control handler that starts play the first time it is pressed, once per install
// ("FirstTimePressOkay").
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class SceneManage;

class FirstDailyReward final : public engine::Component {
public:
    FirstDailyReward();

    engine::Link<SceneManage> sceneManager;

    static auto links()
    {
        using T = FirstDailyReward;
        return engine::links(engine::required("sceneManager", &T::sceneManager));
    }

    void FirstTimePress();
};
