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
    engine::Link<engine::GameObject> target;

    static auto links()
    {
        using T = SamePosition;
        return engine::links(engine::optional("target", &T::target));
    }

    engine::Ref<engine::Camera> camera;

    // Follows another object from now on (a marker made during play); null stops following.
    void follow(engine::GameObject* object) { own(target) = object; }

    void start() override;
};
