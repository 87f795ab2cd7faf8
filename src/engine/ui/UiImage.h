// UiImage: a tinted shape in the UI: a plain or rounded rectangle, a circle, or a named procedural sprite.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class UiShape { Rectangle, RoundedRectangle, Circle, Sprite };

class UiImage final : public Component {
public:
    glm::vec4 color { 1 };
    UiShape shape { UiShape::Rectangle };
    float cornerRadius { 24 };
    // For UiShape::Sprite: a procedural picture the front end knows by name ("heart", "coin", "glove", …).
    std::string sprite;
    // 0..1 of the width shown from the left (progress bars).
    float fillAmount { 1 };
    // Whether a press on the image is taken by the UI (and so never reaches the world).
    bool raycastTarget { true };
};

}
