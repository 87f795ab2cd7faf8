// onmouseclick: the punch-glove cursor (the screen object "PunchSkill") that follows the pointer while the
// punch booster is armed, plays its hit animation on every press and hides itself after a punch.
#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiRect.h"

class onmouseclick final : public engine::Component {
public:
    onmouseclick();

    engine::Link<engine::Animation> animation;

    static auto links()
    {
        using T = onmouseclick;
        return engine::links(engine::optional("animation", &T::animation));
    }

    // The rectangle of the enclosing canvas, found before the first frame.
    engine::Ref<engine::GameObject> canvasRect;

    // A punch landed: hide the cursor 0.5 s later.
    void Touched();
    void Hitted();

    void start() override;
    void update() override;
};
