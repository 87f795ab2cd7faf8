/*
 * Turns the flat offset to the target into a yaw and overwrites the whole rotation with it, so
 * pitch and roll become zero.
 */
#include "game/springs/SameAsPointB.h"

#include "engine/MathUtil.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <cmath>

float SameAsPointB::yawTowards(float dx, float dz, float directionAngleOffset, float frontLeftOffset, float backLeftOffset)
{
    // Ties land here, so a target at the same x and z gives 270.
    if (std::abs(dx) <= std::abs(dz))
        return dz > 0 ? 90.0f : 270.0f;
    if (dx > 0)
        return 180;
    // With the default offsets this gives -45, and the branch below gives -315.
    if (dz > 0)
        return -(directionAngleOffset + frontLeftOffset);
    if (dz < 0)
        return backLeftOffset - (360 - directionAngleOffset);
    return 0;
}

void SameAsPointB::start()
{
    if (inShop)
        startRoutine(removeSoon());
}

engine::Routine SameAsPointB::removeSoon()
{
    co_await engine::WaitSeconds(0.5);
    world().destroy(*this);
}

void SameAsPointB::fixedUpdate()
{
    if (!target)
        return;
    glm::vec3 d = target->transform().position() - transform().position();
    transform().setRotation(engine::eulerDegrees(0, yawTowards(d.x, d.z, directionAngleOffset, frontLeftOffset, backLeftOffset), 0));
}
