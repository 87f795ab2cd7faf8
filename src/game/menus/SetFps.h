// SetFps: fixes the target frame rate to `fps` before the first frame (the front end then paces frames
// itself instead of waiting for vertical sync). The game's frame-counted steps assume this rate.
#pragma once

#include "engine/Component.h"

class SetFps final : public engine::Component {
public:
    engine::Setting<int> fps;

    static auto links()
    {
        using T = SetFps;
        return engine::links(engine::setting("fps", &T::fps, 60));
    }

    void start() override;
};
