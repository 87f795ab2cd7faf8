#include "Camera.h"

#include "GameObject.h"
#include "World.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

    // The camera's pose without its scale: a scaled camera object must not stretch the view.
    glm::mat4 cameraToWorld(const Transform& t)
    {
        return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    }

}

Camera* Camera::main(const World& world)
{
    Camera* found = nullptr;
    world.visitActive([&](GameObject& object) {
        if (!object.compareTag("MainCamera"))
            return true;
        // A plain walk over the components: this runs for every pick and frame, so it must not allocate.
        for (const auto& component : object.components()) {
            auto* camera = componentAs<Camera>(component.get());
            if (camera && camera->enabled() && !camera->isDestroying()) {
                found = camera;
                return false;
            }
        }
        return true;
    });
    return found;
}

float Camera::aspect() const
{
    glm::vec2 size = world().screenSize();
    return size.y > 0 && size.x > 0 ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const
{
    // The game's camera looks down its +Z; OpenGL's eye looks down -Z, so flip Z after the inverse pose.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld(transform()));
}

glm::mat4 Camera::projectionMatrix() const
{
    return glm::perspective(glm::radians(m_fieldOfView), aspect(), m_near, m_far);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const
{
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    float depth = std::abs(local.z) < 1e-12f ? (local.z < 0 ? -1e-12f : 1e-12f) : local.z;
    glm::vec2 ndc(local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf));
    glm::vec2 screen = (ndc * 0.5f + 0.5f) * this->world().screenSize();
    return { screen, local.z };
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const
{
    const Transform& t = transform();
    glm::vec2 size = world().screenSize();
    glm::vec2 ndc(size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? screen.y / size.y * 2 - 1 : 0);
    float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
    glm::quat rotation = t.rotation();
    // Start on the near plane: what lies nearer is clipped away on screen and so cannot be tapped.
    Ray ray;
    ray.origin = t.position() + rotation * (local * m_near);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

}
