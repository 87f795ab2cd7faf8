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

    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::Animation> anim;

    void Check();

    void update() override;
};
