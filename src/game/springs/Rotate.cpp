/*
 * Adds one fixed turn per update by multiplying on the right of the local rotation, which keeps
 * the axis the object's own.
 */
#include "game/springs/Rotate.h"

#include "engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

void Rotate::update()
{
    glm::vec3 axis = Rotate2D ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform().setLocalRotation(transform().localRotation() * glm::angleAxis(glm::radians(*speed), axis));
}
