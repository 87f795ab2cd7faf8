/*
 * Every way of moving time forward ends in timedStep, which runs one World frame, times it and
 * then calls the watchers. A press or release is queued in the World's input and followed by one
 * step, which applies it. Tapping an object first asks screenPointOf for a point; that search only
 * picks and sends no event, so when it fails no frame is stepped.
 */
#include "HeadlessRunner.h"

#include <algorithm>
#include <chrono>

#include "Camera.h"
#include "Collider.h"
#include "Physics.h"
#include "World.h"
#include "ui/UiInput.h"
#include "ui/UiRect.h"

#include <string>

namespace engine {

namespace {

// Climbs from the hit towards the root until it meets the object, so a hit on a button's label
// counts as the button, but a hit on the button does not count as its label. A null hit gives
// false.
bool isWithin(const GameObject* hit, const GameObject& object)
{
    for (const GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &object)
            return true;
    }
    return false;
}

std::string nameOf(const GameObject* object)
{
    return object ? "\"" + object->name() + "\"" : "nothing";
}

// An inactive object ends the search for its whole subtree. An object's own colliders come before
// its children's, so they are tried first.
void collectColliders(GameObject& object, std::vector<Collider*>& out)
{
    if (!object.activeInHierarchy())
        return;
    for (Collider* collider : object.getComponents<Collider>()) {
        if (collider->enabled())
            out.push_back(collider);
    }
    for (Transform* child : object.transform().children())
        collectColliders(child->gameObject(), out);
}

}

void HeadlessRunner::timedStep()
{
    auto started = std::chrono::steady_clock::now();
    m_world.step(m_frameDelta);
    // Taken before the watchers run, so slow checks do not count towards the worst frame.
    m_worstFrame = std::max(m_worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    for (const auto& watcher : m_watchers)
        watcher();
}

void HeadlessRunner::step(int frames)
{
    // Quit is tested before each frame: asked for during the second of five, it leaves the last
    // three unrun.
    for (int i = 0; i < frames && !m_world.quitRequested(); ++i)
        timedStep();
}

void HeadlessRunner::stepSeconds(double seconds)
{
    double elapsed = 0;
    // The small margin keeps rounding in the sum from costing an extra frame. With a delta of
    // 0.25, 0.6 seconds takes three frames, to 0.75.
    while (elapsed + 1e-9 < seconds && !m_world.quitRequested()) {
        timedStep();
        elapsed += m_frameDelta;
    }
}

bool HeadlessRunner::stepUntil(const std::function<bool()>& condition, int maxFrames)
{
    // The condition is first tested after a frame, so one that already holds still costs a frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (m_world.quitRequested())
            return false;
        timedStep();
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

Result<void> HeadlessRunner::tapObject(GameObject& object)
{
    auto point = screenPointOf(object);
    if (!point)
        return Error { point.error() };
    tapAt(*point);
    return {};
}

Result<glm::vec2> HeadlessRunner::screenPointOf(GameObject& object)
{
    if (!object.activeInHierarchy() || object.isDestroying())
        return Error { nameOf(&object) + " cannot be tapped: it is not active" };
    if (object.getComponent<UiRect>())
        return uiPointOf(object);
    return worldPointOf(object);
}

Result<glm::vec2> HeadlessRunner::uiPointOf(GameObject& object)
{
    glm::vec2 point = object.getComponent<UiRect>()->screenRect().center();
    GameObject* hit = UiInput(m_world).pick(point);
    if (!isWithin(hit, object))
        return Error { nameOf(&object) + " cannot be tapped: at its centre the UI pick finds " + nameOf(hit) };
    return point;
}

Result<glm::vec2> HeadlessRunner::worldPointOf(GameObject& object)
{
    Camera* camera = Camera::main(m_world);
    if (!camera)
        return Error { nameOf(&object) + " cannot be tapped: there is no main camera" };
    std::vector<Collider*> colliders;
    collectColliders(object, colliders);
    if (colliders.empty())
        return Error { nameOf(&object) + " cannot be tapped: neither it nor its children have an enabled collider" };
    const glm::vec2 screen = m_world.screenSize();
    UiInput ui(m_world);
    // Why no point served, the most telling reason kept: something on top says more than off screen.
    std::string reason = "it is off screen";
    int reasonRank = 0;
    // Only a higher rank replaces the reason, so among equals the first one found stays: off
    // screen is 0, another object in the way 1, a UI object on top 2.
    auto miss = [&](int rank, std::string text) {
        if (rank > reasonRank) {
            reasonRank = rank;
            reason = std::move(text);
        }
    };
    for (Collider* collider : colliders) {
        OrientedBox box = collider->worldBox();
        // The centre first; a covered centre may leave a face of the box visible.
        glm::vec3 candidates[7] = { box.center };
        for (int axis = 0; axis < 3; ++axis) {
            // Stopping at 0.8 of the way keeps the point inside the box instead of on its face: a
            // half extent of 0.5 gives 0.4 from the centre. Axis 0 fills candidates 1 and 2, axis
            // 2 fills 5 and 6.
            glm::vec3 inward = box.axes[axis] * box.halfExtents[axis] * 0.8f;
            candidates[1 + 2 * axis] = box.center + inward;
            candidates[2 + 2 * axis] = box.center - inward;
        }
        for (const glm::vec3& candidate : candidates) {
            glm::vec3 p = camera->worldToScreenPoint(candidate);
            // The depth test also drops points behind the camera, whose x and y could still look
            // on screen. No miss is noted, as the starting reason already covers this.
            if (p.z <= camera->nearClip() || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)
                continue;
            const glm::vec2 point(p);
            if (GameObject* panel = ui.pick(point)) {
                miss(2, "the UI object " + nameOf(panel) + " lies over it");
                continue;
            }
            GameObject* hit = m_world.physics().pick(point);
            if (isWithin(hit, object))
                return point;
            miss(1, "the pick at its point finds " + nameOf(hit));
        }
    }
    return Error { nameOf(&object) + " cannot be tapped: " + reason };
}

}
