/*
 * Lets either the mouse or one finger hold the World's pointer, never both: a press is accepted
 * only while neither holds it, and only the holder's moves and release are pushed into the World's
 * input.
 */
#include "PrimaryPointer.h"

#include "engine/World.h"

namespace frontend {

bool PrimaryPointer::mouseDown(glm::vec2 point)
{
    if (m_fingerHeld || m_mouseHeld)
        return false;
    m_mouseHeld = true;
    m_world.input().pushPointerDown(point);
    return true;
}

bool PrimaryPointer::mouseMove(glm::vec2 point)
{
    if (!m_mouseHeld)
        return false;
    m_world.input().pushPointerMove(point);
    return true;
}

bool PrimaryPointer::mouseUp(glm::vec2 point)
{
    if (!m_mouseHeld)
        return false;
    m_mouseHeld = false;
    m_world.input().pushPointerUp(point);
    return true;
}

bool PrimaryPointer::fingerDown(std::int64_t finger, glm::vec2 point)
{
    if (m_fingerHeld || m_mouseHeld)
        return false;
    m_fingerHeld = true;
    // Read only while m_fingerHeld is set, so the release leaves the old id in place.
    m_finger = finger;
    m_world.input().pushPointerDown(point);
    return true;
}

bool PrimaryPointer::fingerMove(std::int64_t finger, glm::vec2 point)
{
    if (!m_fingerHeld || finger != m_finger)
        return false;
    m_world.input().pushPointerMove(point);
    return true;
}

bool PrimaryPointer::fingerUp(std::int64_t finger, glm::vec2 point)
{
    // Another finger lifting must not end the press of the one that holds the pointer.
    if (!m_fingerHeld || finger != m_finger)
        return false;
    m_fingerHeld = false;
    m_world.input().pushPointerUp(point);
    return true;
}

}
