// SamePosition: pins a screen marker over a world point once, before its first frame.
//
// The target's world position is projected through the camera (the main one unless set) and, when it lies
// in front of the camera, becomes the marker's local point in its parent's screen rectangle. The marker
// does not follow afterwards; a point behind the camera leaves it where it is.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class SamePosition final : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> camera;

    void start() override;
};
