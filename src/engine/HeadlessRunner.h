// HeadlessRunner: drives a World without a window, one fixed-length frame at a time.
//
// Tests and QA scripts step whole frames, tap screen points or objects, and read state afterwards. A tap is a
// press in one frame and the release in the next, as a finger gives it, and it always takes the real pointer
// path: the UI sees the press first and a UI hit swallows it, then the camera pick names the world object.
// Tapping an object means finding a screen point where that path lands on it; an object a finger could not
// hit (covered by a panel or another object, off screen, inactive, without an enabled collider) cannot be
// tapped, and the tap comes back as an error saying why instead of reaching the object some other way.
#pragma once

#include "Result.h"

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class GameObject;
class World;

class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, float frameDelta = 1.0f / 60.0f)
        : m_world(world)
        , m_frameDelta(frameDelta)
    {
    }

    World& world() { return m_world; }
    float frameDelta() const { return m_frameDelta; }
    void setFrameDelta(float delta) { m_frameDelta = delta; }

    void step(int frames = 1);
    // The longest one World::step has taken on the wall clock so far, in seconds: a measure of how smooth the
    // game would run, never an input to it (frames still advance by the fixed delta).
    double worstFrameSeconds() const { return m_worstFrame; }
    // Steps at least `seconds` of frame time.
    void stepSeconds(double seconds);
    // Steps until the condition holds (checked after each frame); false if maxFrames ran out first.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);
    // Runs after every frame this runner steps, whichever call stepped it (a check that watches a whole run).
    void watchFrames(std::function<void()> watcher) { m_watchers.push_back(std::move(watcher)); }

    void pressAt(glm::vec2 screenPoint);
    void releaseAt(glm::vec2 screenPoint);
    void tapAt(glm::vec2 screenPoint);
    // Taps the object at screenPointOf(object); the finger lifts where it pressed, even when the press moved
    // the object away.
    Result<void> tapObject(GameObject& object);
    // Where a finger lands on the object. A UI object (one with a UiRect): the centre of its rectangle, when
    // the UI pick there finds it or something inside it. A world object: a point of an enabled collider of
    // it or of its children (the centre first, then points towards each face), in front of the camera and on
    // screen, with no UI on top, where the camera pick finds it or something inside it.
    Result<glm::vec2> screenPointOf(GameObject& object);

private:
    Result<glm::vec2> uiPointOf(GameObject& object);
    Result<glm::vec2> worldPointOf(GameObject& object);

    void timedStep();

    World& m_world;
    float m_frameDelta;
    double m_worstFrame { 0 };
    std::vector<std::function<void()>> m_watchers;
};

}
