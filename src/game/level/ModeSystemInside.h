// ModeSystemInside: from level 30 on, shows the gameplay scene's indicator of the stored mode (hides none).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class ModeSystemInside final : public engine::Component {
public:
    engine::Link<engine::GameObject> mode1;
    engine::Link<engine::GameObject> mode2;
    engine::Link<engine::GameObject> mode3;

    static auto links()
    {
        using T = ModeSystemInside;
        return engine::links(engine::required("mode1", &T::mode1),
            engine::required("mode2", &T::mode2),
            engine::required("mode3", &T::mode3));
    }

    void awake() override;
};
