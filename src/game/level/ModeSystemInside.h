// ModeSystemInside: from level 30 on, shows the gameplay scene's indicator of the stored mode (hides none).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class ModeSystemInside final : public engine::Component {
public:
    engine::Ref<engine::GameObject> mode1, mode2, mode3;

    void awake() override;
};
