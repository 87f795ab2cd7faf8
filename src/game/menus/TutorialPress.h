// TutorialPress: a pointing hand shown once per install: `Check()` shows `hand` and plays `anim` unless
// "CheckHand" is set, then stores "CheckHand" = 1; while the hand shows, a press hides it.
#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class TutorialPress final : public engine::Component {
public:
    TutorialPress();

    engine::Link<engine::GameObject> hand;
    engine::Link<engine::Animation> anim;

    static auto links()
    {
        using T = TutorialPress;
        return engine::links(engine::required("hand", &T::hand),
            engine::optional("anim", &T::anim));
    }

    void Check();

    void update() override;
};
