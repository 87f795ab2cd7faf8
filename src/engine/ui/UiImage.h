// UiImage: a tinted shape in the UI: a plain or rounded rectangle, a circle, a ring (a countdown's dial), or
// a named procedural sprite.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class UiShape { Rectangle, RoundedRectangle, Circle, Ring, Sprite };

class UiImage final : public Component {
public:
    glm::vec4 color { 1 };
    UiShape shape { UiShape::Rectangle };
    float cornerRadius { 24 };
    // For UiShape::Sprite: a procedural picture the front end knows by name ("heart", "coin", "glove", …).
    std::string sprite;
    // 0..1 of the width shown from the left (progress bars); of a ring, the part of its turn shown,
    // clockwise from the top.
    float fillAmount { 1 };
    // A ring's width, in reference pixels.
    float ringWidth { 24 };
    // Whether a press on the image is taken by the UI (and so never reaches the world).
    bool raycastTarget { true };
};

}
