// EditorSurface: the board as the level editor's tools see it. A sheet high over the play field (above the
// tallest spring) takes every press that reaches the board, before a spring could, and tells the session
// where on the board's plane it came: a press and release in one place is a tap of the tool in hand, a
// press on a spring released elsewhere moves it there. Presses on the editor's panels never get here: the
// UI takes them first, as in the game.
#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class World;
}

namespace editor {

// Height of the sheet: above every spring's arch, below the camera.
inline constexpr float kSurfaceHeight = 6.0f;

class EditorSurface final : public engine::Component {
public:
    void onPointerDown() override;
    void onPointerUp() override;

    // The point of the board's plane (y = 0) under a screen point, when the camera's ray through it meets it.
    static std::optional<glm::vec3> boardPoint(const engine::World& world, glm::vec2 screen);

private:
    std::optional<glm::vec3> m_pressedAt;
};

}
