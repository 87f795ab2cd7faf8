// DisableOnStart: hides the mesh of its own object when created, so marker objects placed in the scene
// (slot and path markers) are invisible in play.
#pragma once

#include "engine/Component.h"

class DisableOnStart final : public engine::Component {
public:
    void awake() override;
};
