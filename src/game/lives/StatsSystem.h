// StatsSystem: the hearts of the gameplay scene and the level's replay controls.
//
// Replay() restarts a lost level without spending (it is the spending exit's follow-up), ReplayInGame()
// spends a heart first; with too few hearts both write 0 and show the out-of-hearts panel instead. During an
// infinite-hearts period neither spends. Before a restart the level-failed interstitial is asked for.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class AdsSystem;
class gameSceneSystem;

class StatsSystem final : public engine::Component {
public:
    StatsSystem();

    int Hearts { 0 };
    engine::Link<engine::UiText> hearts_text;
    engine::Link<engine::GameObject> NoMoreHearts;
    engine::Link<gameSceneSystem> GameSceneSystem;
    engine::Link<AdsSystem> adsSystem;

    static auto links()
    {
        using T = StatsSystem;
        return engine::links(engine::required("GameSceneSystem", &T::GameSceneSystem),
            engine::required("adsSystem", &T::adsSystem),
            engine::required("NoMoreHearts", &T::NoMoreHearts),
            engine::optional("hearts_text", &T::hearts_text));
    }

    void Replay();
    void ReplayInGame();

    // Shows the count from the moment the scene is made; the copy itself is read before the first frame.
    void awake() override;
    void start() override;
    void update() override;

private:
    void showCount(int hearts);
    void outOfHearts();
    void restartLevel();
};
