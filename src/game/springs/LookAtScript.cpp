/*
 * Runs an endless routine that blends the object's rotation towards its target, using yaw only.
 */
#include "game/springs/LookAtScript.h"

#include "engine/MathUtil.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

void LookAtScript::start()
{
    // The routine belongs to this component and ends with it.
    startRoutine(turn());
}

engine::Routine LookAtScript::turn()
{
    for (;;) {
        turnOnce();
        co_await engine::WaitSeconds(RepeatSeconds);
    }
}

void LookAtScript::turnOnce()
{
    if (!target)
        return;
    glm::vec3 delta = target->transform().position() - transform().position();
    if (delta.x * delta.x + delta.z * delta.z <= 0.01f)
        return;
    // With x first, yaw is 0 towards +z and 90 towards +x.
    float yaw = glm::degrees(std::atan2(delta.x, delta.z));
    glm::quat facing = engine::eulerDegrees(0, yaw, 0);
    // At speed 5 and a 0.02 s frame, one call covers a tenth of the remaining turn.
    transform().setRotation(engine::slerpClamped(transform().rotation(), facing, rotationSpeed * time().deltaTime()));
}
