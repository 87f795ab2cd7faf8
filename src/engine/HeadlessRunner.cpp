#include "HeadlessRunner.h"

#include "Camera.h"
#include "Collider.h"
#include "Physics.h"
#include "World.h"

namespace engine {

void HeadlessRunner::step(int frames)
{
    for (int i = 0; i < frames && !m_world.quitRequested(); ++i)
        m_world.step(m_frameDelta);
}

void HeadlessRunner::stepSeconds(double seconds)
{
    double elapsed = 0;
    while (elapsed + 1e-9 < seconds && !m_world.quitRequested()) {
        m_world.step(m_frameDelta);
        elapsed += m_frameDelta;
    }
}

bool HeadlessRunner::stepUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (m_world.quitRequested())
            return false;
        m_world.step(m_frameDelta);
        if (condition())
            return true;
    }
    return false;
}

void HeadlessRunner::pressAt(glm::vec2 screenPoint)
{
    m_world.input().pushPointerDown(screenPoint);
    step();
}

void HeadlessRunner::releaseAt(glm::vec2 screenPoint)
{
    m_world.input().pushPointerUp(screenPoint);
    step();
}

void HeadlessRunner::tapAt(glm::vec2 screenPoint)
{
    pressAt(screenPoint);
    releaseAt(screenPoint);
}

bool HeadlessRunner::locate(GameObject& object, glm::vec2& screenPoint)
{
    return m_locator ? m_locator(object, screenPoint) : locateThroughCamera(object, screenPoint);
}

bool HeadlessRunner::locateThroughCamera(GameObject& object, glm::vec2& screenPoint)
{
    Camera* camera = Camera::main(m_world);
    if (!camera || !object.activeInHierarchy())
        return false;
    glm::vec2 screen = m_world.screenSize();
    for (Collider* collider : object.getComponents<Collider>()) {
        if (!collider->enabled())
            continue;
        OrientedBox box = collider->worldBox();
        // The centre first; a covered centre may leave a face of the box visible.
        glm::vec3 candidates[7] = { box.center };
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 inward = box.axes[axis] * box.halfExtents[axis] * 0.8f;
            candidates[1 + 2 * axis] = box.center + inward;
            candidates[2 + 2 * axis] = box.center - inward;
        }
        for (const glm::vec3& candidate : candidates) {
            glm::vec3 p = camera->worldToScreenPoint(candidate);
            if (p.z <= camera->nearClip() || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)
                continue;
            if (m_world.physics().pick(glm::vec2(p)) == &object) {
                screenPoint = glm::vec2(p);
                return true;
            }
        }
    }
    return false;
}

void HeadlessRunner::pressObject(GameObject& object)
{
    glm::vec2 point;
    if (locate(object, point))
        m_world.input().pushPointerDown(point);
    else
        m_world.input().pushPointerDownOn(object);
    step();
}

void HeadlessRunner::releaseObject(GameObject& object)
{
    glm::vec2 point;
    if (locate(object, point))
        m_world.input().pushPointerUp(point);
    else
        m_world.input().pushPointerUpOn(object);
    step();
}

void HeadlessRunner::tapObject(GameObject& object)
{
    // A finger lifts where it pressed, even when the press moved the object's colliders away.
    glm::vec2 point;
    if (locate(object, point)) {
        tapAt(point);
        return;
    }
    Ref<GameObject> target(object);
    pressObject(object);
    if (target) {
        releaseObject(*target);
    } else {
        // The press destroyed it; the finger still comes up.
        m_world.input().pushPointerUp(m_world.input().pointerPosition());
        step();
    }
}

}
