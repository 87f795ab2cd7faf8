// minitutorial: each booster's tutorial on the level where it unlocks, shown when the gameplay scene is made,
// the first row that applies:
//
//   "MyLevel"   needs "MiniTutorial"   shows                                  stores "MiniTutorial"
//   16          2                      `MiniTutorial3`, `MiniTutorial3Inside`   3   (timer)
//   11          1                      `MiniTutorial2`, `MiniTutorial2Inside`   2   (key)
//   6           0                      `MiniTutorial1`, `MiniTutorial1Inside`   1   (punch)
//
// A shown tutorial also sets the timer's `TimesOver`, so taps on springs are refused until the booster is
// used (using a booster clears it). The booster's first unlock clears it too: whichever of the two the scene
// makes later decides whether taps are refused on that first visit. The overlays go when the refusal ends
// with a booster's use or, when taps were never refused, at the player's first press. A tutorial only
// follows the one before it, so a player who never saw the punch tutorial sees none.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class TimerSystem;

class minitutorial final : public engine::Component {
public:
    engine::Link<engine::GameObject> MiniTutorial1;
    engine::Link<engine::GameObject> MiniTutorial2;
    engine::Link<engine::GameObject> MiniTutorial3;
    engine::Link<engine::GameObject> MiniTutorial1Inside;
    engine::Link<engine::GameObject> MiniTutorial2Inside;
    engine::Link<engine::GameObject> MiniTutorial3Inside;
    engine::Link<TimerSystem> timerSystem;

    static auto links()
    {
        using T = minitutorial;
        return engine::links(engine::required("timerSystem", &T::timerSystem),
            engine::required("MiniTutorial1", &T::MiniTutorial1),
            engine::required("MiniTutorial2", &T::MiniTutorial2),
            engine::required("MiniTutorial3", &T::MiniTutorial3),
            engine::required("MiniTutorial1Inside", &T::MiniTutorial1Inside),
            engine::required("MiniTutorial2Inside", &T::MiniTutorial2Inside),
            engine::required("MiniTutorial3Inside", &T::MiniTutorial3Inside));
    }

    void awake() override;
    void update() override;

private:
    void hideOverlays();

    bool m_shown { false };
    bool m_refusing { false };
};
