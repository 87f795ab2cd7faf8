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
    engine::Ref<engine::GameObject> MiniTutorial1, MiniTutorial2, MiniTutorial3;
    engine::Ref<engine::GameObject> MiniTutorial1Inside, MiniTutorial2Inside, MiniTutorial3Inside;
    engine::Ref<TimerSystem> timerSystem;

    void awake() override;
    void update() override;

private:
    void hideOverlays();

    bool m_shown { false };
    bool m_refusing { false };
};
