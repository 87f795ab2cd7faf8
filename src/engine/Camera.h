// Camera: a perspective view of the world, the one source of world-to-screen and screen-to-ray.
//
// The camera looks along its +Z with +Y up. Screen points are pixels with the origin at the bottom-left.
// The scene's main camera is the active Camera on an object tagged "MainCamera".
#pragma once

#include "Component.h"

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin { 0 };
    glm::vec3 direction { 0, 0, 1 }; // unit length
};

class Camera final : public Component {
public:
    static Camera* main(const World& world);

    float fieldOfView() const { return m_fieldOfView; } // vertical, degrees
    void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClip() const { return m_near; }
    float farClip() const { return m_far; }
    void setClipPlanes(float nearPlane, float farPlane)
    {
        m_near = nearPlane;
        m_far = farPlane;
    }
    // The backdrop behind the world: a vertical gradient from the top colour to the bottom one (equal for a
    // plain colour).
    const glm::vec4& backgroundColor() const { return m_background; }
    const glm::vec4& backgroundBottomColor() const { return m_backgroundBottom; }
    void setBackgroundColor(const glm::vec4& color) { m_background = m_backgroundBottom = color; }
    void setBackgroundGradient(const glm::vec4& top, const glm::vec4& bottom)
    {
        m_background = top;
        m_backgroundBottom = bottom;
    }
    // Width over height of the screen the camera draws to.
    float aspect() const;

    glm::mat4 viewMatrix() const;
    // OpenGL clip space (right-handed NDC after the view's Z flip).
    glm::mat4 projectionMatrix() const;
    // x, y in pixels; z is the distance in front of the camera (negative: behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    Ray screenPointToRay(const glm::vec2& screen) const;

private:
    glm::vec4 m_background { 0.12f, 0.14f, 0.2f, 1.0f };
    glm::vec4 m_backgroundBottom { 0.12f, 0.14f, 0.2f, 1.0f };
    float m_fieldOfView { 60 };
    float m_near { 0.1f };
    float m_far { 200 };
};

}
