// HeadlessRunner: drives a World without a window, one fixed-length frame at a time.
//
// Tests and QA scripts step whole frames, tap screen points or objects, and read state afterwards. A tap is a
// press in one frame and the release in the next, as a finger gives it.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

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
    // Steps at least `seconds` of frame time.
    void stepSeconds(double seconds);
    // Steps until the condition holds (checked after each frame); false if maxFrames ran out first.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);

    void pressAt(glm::vec2 screenPoint);
    void releaseAt(glm::vec2 screenPoint);
    void tapAt(glm::vec2 screenPoint);
    // Taps the object through the camera when it can be seen and picked there, else aims the events at it.
    void tapObject(GameObject& object);
    void pressObject(GameObject& object);
    void releaseObject(GameObject& object);
    // Where the object's tap would land on screen, if a picker and camera can tell; used by tapObject.
    // Without one set, the runner looks through the main camera: a point of one of the object's enabled
    // colliders, in front of the camera and on screen, where picking finds this object.
    using ScreenLocator = std::function<bool(GameObject&, glm::vec2& screenPoint)>;
    void setScreenLocator(ScreenLocator locator) { m_locator = std::move(locator); }

private:
    bool locate(GameObject& object, glm::vec2& screenPoint);
    bool locateThroughCamera(GameObject& object, glm::vec2& screenPoint);

    World& m_world;
    float m_frameDelta;
    ScreenLocator m_locator;
};

}
