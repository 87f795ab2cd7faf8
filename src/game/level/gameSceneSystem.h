// gameSceneSystem: which scene follows a level (a win, a restart, leaving by the menu button), and the
// one-time opening of the interstitial gate on the first gameplay scene past level 4.
//
// Every scene change saves the gameplay state first. A load requested here takes effect after the frame,
// so callers may go on changing state in the same frame. The install-day level events do not exist yet:
// `calculateD137` is their optional hook.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>

class EnergySystem;
class InsideGamePlayerPrefsSaver;

class gameSceneSystem final : public engine::Component {
public:
    // Levels after whose win the flow returns to the main menu.
    static bool returnsToMenuAfter(int level);

    gameSceneSystem();

    engine::Link<InsideGamePlayerPrefsSaver> insideGamePlayerPrefsSaver;
    // CalculateD137.OnLevelCompleted(); empty until the install-day events exist.
    engine::Setting<std::function<void()>> calculateD137;
    engine::Link<EnergySystem> energySystem;

    static auto links()
    {
        using T = gameSceneSystem;
        return engine::links(engine::required("insideGamePlayerPrefsSaver", &T::insideGamePlayerPrefsSaver),
            engine::required("energySystem", &T::energySystem),
            engine::setting("calculateD137", &T::calculateD137));
    }

    void ResetScene();
    void backMainMenu();
    void BackMainMenu();
    void LevelCompletedBackMenu();

    void awake() override;

private:
    void save();
    void notifyLevelCompleted();
    void openInterstitialGateOnce();
};
