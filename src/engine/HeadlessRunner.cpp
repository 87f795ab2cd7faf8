#include "HeadlessRunner.h"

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

void HeadlessRunner::pressObject(GameObject& object)
{
    glm::vec2 point;
    if (m_locator && m_locator(object, point))
        m_world.input().pushPointerDown(point);
    else
        m_world.input().pushPointerDownOn(object);
    step();
}

void HeadlessRunner::releaseObject(GameObject& object)
{
    glm::vec2 point;
    if (m_locator && m_locator(object, point))
        m_world.input().pushPointerUp(point);
    else
        m_world.input().pushPointerUpOn(object);
    step();
}

void HeadlessRunner::tapObject(GameObject& object)
{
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
