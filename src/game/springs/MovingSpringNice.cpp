/*
 * Runs a drag by choosing one handler per frame from TakeIt and reachedSlots: held(),
 * droppedOverRow() or droppedElsewhere(). The trigger callbacks set reachedSlots, and pointer
 * release clears TakeIt after the handler has run, so such a drop is first handled on the next
 * update. The far-end angle ties the phases together: holding raises it, both drops lower it, and
 * neither drop finishes while it is above zero.
 */
#include "game/springs/MovingSpringNice.h"

#include "game/row/SlotControl.h"
#include "game/springs/CheckHeight.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

MovingSpringNice::MovingSpringNice()
{
    expose("CallCantMove", &MovingSpringNice::CallCantMove);
    expose("Release", &MovingSpringNice::Release);
}

SpringController* MovingSpringNice::controller() const
{
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().getComponent<SpringController>() : nullptr;
}

// The siblings are found by name under the shared parent. A missing one leaves its link as it was,
// which is why later uses test for null.
void MovingSpringNice::start()
{
    startPosition = transform().position();
    engine::Transform* root = transform().parent();
    if (!root)
        return;
    if (engine::Transform* a = root->find("A")) {
        Aposition = a->position();
        if (engine::Transform* body = a->find("Spring"))
            own(springMesh) = body->gameObject().getComponent<SpringMesh>();
    }
    if (engine::Transform* column = root->find("CheckingHeight")) {
        own(checkHeight) = column->gameObject().getComponent<CheckHeight>();
        checkHeightCollider = column->gameObject().getComponent<engine::BoxCollider>();
    }
}

void MovingSpringNice::setChecker(bool on)
{
    if (checkHeight)
        checkHeight->setEnabled(on);
    if (checkHeightCollider)
        checkHeightCollider->setEnabled(on);
}

void MovingSpringNice::update()
{
    if (!turnon)
        return;
    if (TakeIt) {
        held();
    } else {
        setChecker(true);
        if (reachedSlots)
            droppedOverRow();
        else
            droppedElsewhere();
    }
    if (world().input().pointerUp())
        TakeIt = false;
}

void MovingSpringNice::held()
{
    setChecker(false);
    if (springMesh && springMesh->angleOfSpringForOtherSide < 100)
        springMesh->setFarAngle(springMesh->angleOfSpringForOtherSide + 5);
    // Arms the return shake again; without this, droppedElsewhere() would never finish a second
    // drop.
    animPlayed = false;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera)
        return;
    engine::Ray ray = camera->screenPointToRay(world().input().pointerPosition());
    // A ray almost parallel to the ground has no usable crossing, and the division below would
    // give a huge or infinite distance.
    if (std::abs(ray.direction.y) < 1e-6f)
        return;
    // Solves for the point where the ray reaches y = 0: from height 10 with a direction y of -0.5
    // the distance is 20. A result of zero or less means the ground is not ahead of the camera.
    float distance = -ray.origin.y / ray.direction.y;
    if (distance <= 0)
        return;
    glm::vec3 hit = ray.origin + ray.direction * distance;
    transform().setPosition({ hit.x, transform().position().y, hit.z + 1 });
}

void MovingSpringNice::droppedOverRow()
{
    SpringController* spring = controller();
    // This handler runs every frame until the fold ends, so the flag keeps Check() from being
    // repeated.
    if (!checkWhichPos) {
        if (spring)
            spring->Check();
        checkWhichPos = true;
    }
    if (spring && spring->mainPosition1()) {
        glm::vec3 slot = spring->mainPosition1()->transform().position();
        glm::vec3 position = transform().position();
        // With a speed of 0.2 each frame covers 0.4 of the remaining gap: 1.0 shrinks to 0.6,
        // 0.36, 0.216 and 0.13, where it drops below 0.2 and snaps. The clamp stops a high speed
        // from overshooting the slot.
        position += (slot - position) * std::clamp(2 * *speed, 0.0f, 1.0f);
        if (glm::length(slot - position) < 0.2f)
            position = slot;
        transform().setPosition(position);
    }
    if (springMesh && springMesh->angleOfSpringForOtherSide > 0) {
        springMesh->setFarAngle(springMesh->angleOfSpringForOtherSide - 20);
        // Returning here holds back the row update, the travel and the switch-off until the far
        // end has folded.
        return;
    }
    if (engine::GameObject* arena = world().find("PartOfArena"))
        if (auto* row = arena->getComponent<SlotControl>())
            row->RepositionSlots();
    if (spring) {
        spring->ClickedWithReturnTravel();
    }
    setEnabled(false);
}

void MovingSpringNice::droppedElsewhere()
{
    if (springMesh && springMesh->angleOfSpringForOtherSide > 0)
        springMesh->setFarAngle(springMesh->angleOfSpringForOtherSide - 10);
    glm::vec3 position = transform().position();
    position += (startPosition - position) * std::clamp(*speed, 0.0f, 1.0f);
    transform().setPosition(position);
    // A missing mesh counts as folded, so it cannot keep the return from completing.
    bool folded = !springMesh || springMesh->angleOfSpringForOtherSide <= 0;
    // animPlayed starts true, so a spring that was never held does not shake on its first frames.
    if (glm::length(startPosition - position) < 0.2f && folded && !animPlayed) {
        if (auto* collider = gameObject().getComponent<engine::BoxCollider>())
            collider->setEnabled(true);
        animPlayed = true;
        transform().setPosition(startPosition);
        invoke("CallCantMove", 0.05f);
    }
}

void MovingSpringNice::CallCantMove()
{
    if (springMesh)
        springMesh->CantMove();
}

void MovingSpringNice::onTriggerEnter(engine::Collider& other)
{
    if (other.gameObject().compareTag("Slots"))
        reachedSlots = true;
}

void MovingSpringNice::onTriggerExit(engine::Collider& other)
{
    // Leaving counts only while held. After a drop, the move towards the slot could carry the end
    // out of the volume, and clearing the flag then would send it back to its start instead.
    if (TakeIt && other.gameObject().compareTag("Slots"))
        reachedSlots = false;
}
