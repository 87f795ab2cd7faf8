/*
 * Turns a press and its release into a single tap or drag in board coordinates. The press's board
 * point is kept until the release, which takes it, projects its own position the same way and
 * makes one call to the session.
 */
#include "EditorSurface.h"

#include "EditorSession.h"

#include "engine/Camera.h"
#include "engine/World.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace editor {

namespace {

// Closer than this the release is the press's own place: a tap, not a drag.
constexpr float kDragDistance = 0.35f;

}

std::optional<glm::vec3> EditorSurface::boardPoint(const engine::World& world, glm::vec2 screen)
{
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera)
        return std::nullopt;
    const engine::Ray ray = camera->screenPointToRay(screen);
    if (std::abs(ray.direction.y) < 1e-6f)
        return std::nullopt;
    // Solves origin.y + distance * direction.y = 0: from height 10 with direction.y -0.5 the
    // distance is 20. Zero or less means the plane is not ahead of the camera.
    const float distance = -ray.origin.y / ray.direction.y;
    if (distance <= 0)
        return std::nullopt;
    glm::vec3 point = ray.origin + ray.direction * distance;
    point.y = 0;
    return point;
}

void EditorSurface::onPointerDown()
{
    m_pressedAt = boardPoint(world(), world().input().pointerPosition());
}

void EditorSurface::onPointerUp()
{
    // Taking the point out here, before any early return, keeps an old press from pairing with a
    // later release. A press that missed the board leaves none, and the release then counts as a
    // tap.
    const std::optional<glm::vec3> from = std::exchange(m_pressedAt, std::nullopt);
    const std::optional<glm::vec3> to = boardPoint(world(), world().input().pointerPosition());
    EditorSession* session = world().instances().findService<EditorSession>();
    if (!session || !to)
        return;
    if (from && glm::length(*to - *from) >= kDragDistance)
        session->dragBoard(*from, *to);
    else
        session->tapBoard(*to);
}

}
