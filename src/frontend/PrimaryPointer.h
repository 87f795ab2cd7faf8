// PrimaryPointer: mouse and touch as the World's one pointer, the same on every platform.
//
// The first finger down is the pointer until it lifts; other fingers are ignored while it is down, and so is
// the mouse, as a finger is while the mouse button is held. Positions are in the World's screen pixels
// (y up from the bottom); each front end turns its own events into these calls.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace frontend {

class PrimaryPointer {
public:
    explicit PrimaryPointer(engine::World& world)
        : m_world(world)
    {
    }

    // Each returns true when the event moved the pointer.
    bool mouseDown(glm::vec2 point);
    bool mouseMove(glm::vec2 point);
    bool mouseUp(glm::vec2 point);
    bool fingerDown(std::int64_t finger, glm::vec2 point);
    bool fingerMove(std::int64_t finger, glm::vec2 point);
    bool fingerUp(std::int64_t finger, glm::vec2 point);

    bool held() const { return m_mouseHeld || m_fingerHeld; }

private:
    engine::World& m_world;
    std::int64_t m_finger { 0 };
    bool m_fingerHeld { false };
    bool m_mouseHeld { false };
};

}
