/*
 * Runs a spring from the tap to its resting place in the row. A tap claims a slot, gogogo starts
 * the travels as routines that move the end "B", and these report to `on`, which holds the stage
 * changes and the flags for the fold. update reads those flags to turn the fold frame by frame;
 * when the fold has settled, the mesh's `SET` flag makes the next frame place the spring on its
 * slot. From then on followSlot chases the slot whenever the row regroups. `m_mainPosition1` is
 * the claimed place, `m_myPos` the one travelled to, and `m_realTarget` the one reached.
 */
#include "game/springs/SpringController.h"

#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringMesh.h"

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Check looks for objects named MainPosition1 up to MainPosition7.
constexpr int kSlotCount = 7;
constexpr float kRiseHeight = 2.0f;
// A placed spring follows its slot only when the slot has moved this far along the row.
constexpr float kFollowDistance = 1.0f;

glm::vec3 positionOf(const engine::GameObject& object)
{
    return object.transform().position();
}

// Quadratic curve from `u` to `t`, pulled towards `m`; `s` runs from 0, which gives `u`, to 1,
// which gives `t`.
glm::vec3 bezier(const glm::vec3& u, const glm::vec3& m, const glm::vec3& t, float s)
{
    glm::vec3 a = u + (m - u) * s;
    glm::vec3 b = m + (t - m) * s;
    return a + (b - a) * s;
}

}

SpringController::SpringController()
{
    expose("Clicked", &SpringController::Clicked);
    expose("ClickedWithoutCheck", &SpringController::ClickedWithoutCheck);
    expose("Check", &SpringController::Check);
    expose("gogogo", &SpringController::gogogo);
    // arrive calls this one by name through invoke, so the text must stay the same in both places.
    expose("disableitnow", &SpringController::disableitnow);
}

void SpringController::start()
{
    engine::World& w = world();
    if (engine::GameObject* sound = w.find("BouncySoundFX"))
        m_audioSource = sound->getComponent<engine::AudioSource>();
    if (engine::GameObject* manager = w.find("GameManager")) {
        own(gameManager) = manager->getComponent<GameManager>();
        // Every spring that comes into play is one more the level must clear.
        if (gameManager)
            gameManager->HowMuchToMerge += 1;
    }
    if (engine::GameObject* arena = w.find("PartOfArena"))
        own(slotControl) = arena->getComponent<SlotControl>();
    if (engine::Transform* b = transform().find("B"))
        own(springColor) = b->gameObject().getComponent<SpringColor>();
}

// ---- The state: every change of the stage and of the fold steps ---------------------------------------

void SpringController::on(Event event)
{
    const bool placed = alreadytaken();
    switch (event) {
    case Event::Sent:
        if (m_stage == Stage::OnField || m_stage == Stage::WaitingForPlace)
            m_stage = Stage::Flying;
        return;
    case Event::RowFull:
        if (m_stage == Stage::OnField || m_stage == Stage::Flying)
            m_stage = Stage::WaitingForPlace;
        return;
    case Event::PlaceGiven:
    case Event::LevelLost:
        // Goes back to OnField in both cases; after PlaceGiven, gogogo then reports Sent and the
        // spring becomes Flying.
        if (m_stage == Stage::WaitingForPlace)
            m_stage = Stage::OnField;
        return;
    // A placement that comes in the middle of a follow or hop is kept: Returning becomes
    // Following, so the end of that travel leads to InRow instead of Flying.
    case Event::Placed:
        if (m_stage == Stage::OnField || m_stage == Stage::Flying)
            m_stage = Stage::InRow;
        else if (m_stage == Stage::Returning)
            m_stage = Stage::Following;
        else if (m_stage == Stage::HoppingUnplaced)
            m_stage = Stage::Hopping;
        return;
    case Event::FollowStarted:
        if (m_stage == Stage::OnField || m_stage == Stage::Flying)
            m_stage = Stage::Returning;
        else if (m_stage == Stage::InRow)
            m_stage = Stage::Following;
        return;
    case Event::FollowEnded:
        if (m_stage == Stage::Returning)
            m_stage = Stage::Flying;
        else if (m_stage == Stage::Following)
            m_stage = Stage::InRow;
        return;
    case Event::HopStarted:
        // Ignored during a merge. Otherwise the stage records whether the spring was placed, so
        // that HopEnded can bring it back to InRow or Flying.
        if (!MergingHapining())
            m_stage = placed ? Stage::Hopping : Stage::HoppingUnplaced;
        return;
    case Event::HopEnded:
        if (m_stage == Stage::Hopping)
            m_stage = Stage::InRow;
        else if (m_stage == Stage::HoppingUnplaced)
            m_stage = Stage::Flying;
        return;
    // Stays set until Arrived, so during the arc foldSteps may run both the rise and the arc step
    // in one frame.
    case Event::RiseFrame:
        m_rise = true;
        return;
    case Event::ArcFrame:
        m_arc = true;
        return;
    case Event::Arrived:
        m_rise = false;
        m_arc = false;
        m_settle = true;
        return;
    case Event::Settled:
        m_settle = false;
        return;
    }
}

// ---- Tap and slot claim ---------------------------------------------------------------------------------

void SpringController::Clicked()
{
    if (m_punchPower) {
        engine::Log::info("Object was clicked!");
        on(Event::Sent);
        removeColliders();
        punchTo(0.1f);
        return;
    }
    if (waitsForPlace() || waitForPlace())
        return;
    claimAndSetOff();
}

// Shared by a direct tap and by setOffForPlace. `m_myPos` must be set before gogogo, which would
// otherwise go back to Clicked.
void SpringController::claimAndSetOff()
{
    Check();
    repositionSlots();
    // Check leaves `m_mainPosition1` untouched when it finds no slot, so a spring that never had a
    // place stops here and keeps its colliders.
    if (!m_mainPosition1)
        return;
    removeColliders();
    enableEndCollider();
    m_myPos = m_mainPosition1;
    repositionSlots();
    gogogo();
}

// True means the tap has been dealt with by queueing the spring. False lets Clicked go on, also
// when the row takes no further spring; Check then logs that no slot is free.
bool SpringController::waitForPlace()
{
    SlotManager* row = gameManager ? gameManager->slotManager.get() : nullptr;
    // A spring tapped later never takes a slot before one that waits: the slots a merge frees go to the
    // springs that waited for them, or a trio could be left waiting behind a full row.
    if (!row || (SlotManager::firstFreeSlot(world()) && !row->hasWaitingSprings()) || !row->takesAnotherSpring())
        return false;
    engine::Log::info("The spring waits for a place in the row.");
    // Reported before the row is told, since PlaceGiven has an effect only on a spring whose stage
    // is already WaitingForPlace.
    on(Event::RowFull);
    row->waitForPlace(*this);
    return true;
}

void SpringController::setOffForPlace()
{
    // An offer that comes after the wait has ended, for instance through LevelLost, must not claim
    // a slot.
    if (!waitsForPlace())
        return;
    on(Event::PlaceGiven);
    claimAndSetOff();
}

// The spawner switches the end's collider on 0.5 s after showing a spring, but a spring tapped sooner (and
// the next one shown in its place) would leave it off for good: then no merge detector and no punch slot
// could ever see this spring.
void SpringController::enableEndCollider()
{
    if (!trasformB)
        return;
    if (auto* collider = trasformB->getComponent<engine::BoxCollider>())
        collider->setEnabled(true);
}

// Sets off for the place already held in `m_mainPosition1` without claiming one. If there is none
// and `m_myPos` is empty too, gogogo falls back to Clicked, which does claim.
void SpringController::ClickedWithoutCheck()
{
    engine::Log::info("Object was clicked!");
    removeColliders();
    if (m_punchPower) {
        punchTo(0.001f);
        return;
    }
    if (m_mainPosition1)
        m_myPos = m_mainPosition1;
    repositionSlots();
    gogogo();
}

void SpringController::ClickedWithReturnTravel()
{
    // Must be set before the call, because gogogo reads it to choose the travel and clears it
    // again.
    m_reverse = true;
    ClickedWithoutCheck();
}

// With both links empty followSlot does nothing. `m_mainPosition1` stays, so ClickedWithoutCheck
// can still send the spring there.
void SpringController::leaveRow()
{
    m_realTarget.reset();
    m_myPos.reset();
}

// Claims the free slot with the lowest number by writing colour, owner and `used` at once, so that
// the next spring to check skips it.
void SpringController::Check()
{
    for (int k = 1; k <= kSlotCount; ++k) {
        engine::GameObject* candidate = world().find("MainPosition" + std::to_string(k));
        Slot* slot = candidate ? candidate->getComponent<Slot>() : nullptr;
        // Either mark alone keeps a slot out of reach, so whoever frees a slot has to clear both.
        if (!slot || slot->used || slot->whoUsingIt)
            continue;
        slot->usedByColor = springColor ? springColor->colorName : std::string();
        // The owner is the root object of the spring, not the object of one of its parts.
        slot->whoUsingIt = &root();
        slot->used = true;
        m_mainPosition1 = candidate;
        return;
    }
    engine::Log::warning("No available slots found.");
}

void SpringController::gogogo()
{
    if (!m_myPos) {
        Clicked();
        return;
    }
    // Reported first, so the fold setup and the travels below see the stage of a spring on its
    // way.
    on(Event::Sent);
    if (SpringMesh* mesh = springmesh.get()) {
        if (!alreadytaken()) {
            mesh->setNearAngle(360);
        } else if (!m_imove) {
            mesh->setNearAngle(360);
            mesh->setFarAngle(360);
        }
    }
    if (m_audioSource) {
        // A random pitch within 5 percent of normal keeps repeated sounds from being identical.
        m_audioSource->setPitch(world().random().range(0.95f, 1.05f));
        m_audioSource->play();
    }
    // The slot may have moved while the row regrouped: aim at where it stands now.
    engine::GameObject* current = world().find(m_myPos->name());
    glm::vec3 target = positionOf(current ? *current : *m_myPos);
    if (!m_reverse) {
        // Two travels move the same end, the second 0.01 s behind the first. Each takes about 0.15
        // s, so the later one lands last, re-aimed at the place the first one stored in
        // `m_realTarget`.
        startRoutine(MoveToPosition(trasformB, target));
        startRoutine(MoveToPositionWithDelay(trasformB, target, 0.01f));
    } else {
        startRoutine(MoveToPositionReverse(trasformB, target));
        // Valid for one travel only; the next one goes forward again.
        m_reverse = false;
    }
}

void SpringController::punchTo(float delay)
{
    engine::GameObject* destination = world().find("PunchPosition");
    // Cleared before the destination is checked, so the punch is used up even when the scene has
    // no PunchPosition.
    m_punchPower = false;
    if (!destination) {
        engine::Log::warning("PunchPosition not found: the punched spring stays where it is.");
        return;
    }
    m_mainPosition1 = destination;
    m_myPos = destination;
    // A spring already resting in a slot would otherwise fly back to that slot (the main travel aims at
    // its resting place); and the punch slot only takes springs whose end collider is on.
    m_realTarget.reset();
    enableEndCollider();
    glm::vec3 target = positionOf(*destination);
    startRoutine(MoveToPosition(trasformB, target));
    startRoutine(MoveToPositionWithDelay(trasformB, target, delay));
}

void SpringController::removeColliders()
{
    if (springmesh)
        springmesh->RemoveColliders();
}

void SpringController::repositionSlots()
{
    if (slotControl)
        slotControl->RepositionSlots();
}

// ---- Travels --------------------------------------------------------------------------------------------

engine::Routine SpringController::MoveToPosition(engine::Ref<engine::GameObject> object, glm::vec3 target)
{
    // Read when the routine starts, after any delay: a spring not yet placed rises by 2 units, a
    // placed one stays level.
    float height = alreadytaken() ? 0.0f : kRiseHeight;
    co_await travel(object, target, { 0.1f, 0.05f, height }, TravelKind::Main);
}

engine::Routine SpringController::MoveToPositionSecondTime(engine::Ref<engine::GameObject> object, glm::vec3 target)
{
    // Skips the pull while the spring still has to catch up with its slot.
    if (m_imove)
        co_return;
    float rise = alreadytaken() ? 0.1f : 0.25f;
    float height = alreadytaken() ? 0.0f : kRiseHeight;
    // The negative arc time fails the loop test at once, so there is no curve: the end spends
    // `rise` seconds on the first phase and is then set onto the target. For a placed spring the
    // height is 0, so it stands still for 0.1 s while the fold turns.
    co_await travel(object, target, { rise, -0.2f, height }, TravelKind::Pull);
}

engine::Routine SpringController::MoveToPositionLittle(engine::Ref<engine::GameObject> object, glm::vec3 target)
{
    on(Event::FollowStarted);
    engine::Log::debug("LOOOOOOOOOOG");
    engine::Log::debug("Calling 3");
    // No height and no arc: the end waits 0.1 s in place and then jumps to the target.
    co_await travel(object, target, { 0.1f, 0.0f, 0.0f }, TravelKind::Follow);
}

engine::Routine SpringController::MoveToPositionReverse(engine::Ref<engine::GameObject> object, glm::vec3 target)
{
    on(Event::FollowStarted);
    // No rise, and with height 0 the control point is the midpoint, so the end moves in a straight
    // line for 0.1 s.
    co_await travel(object, target, { 0.0f, 0.1f, 0.0f }, TravelKind::Follow);
}

engine::Routine SpringController::MoveToPositionWithDelay(engine::Ref<engine::GameObject> object, glm::vec3 target, float delay)
{
    co_await engine::WaitSeconds(delay);
    co_await MoveToPosition(object, target);
}

// Common path of all travels: rise, curve, exact landing, then arrive and endTravel. Only a Main
// travel replaces the given target by the spring's own place; pulls and follows go where they were
// told.
engine::Routine SpringController::travel(engine::Ref<engine::GameObject> object, glm::vec3 target, Travel shape, TravelKind kind)
{
    if (!object)
        co_return;
    bool main = kind == TravelKind::Main;
    if (main && m_realTarget)
        target = positionOf(*m_realTarget);
    const glm::vec3 start = positionOf(*object);
    const glm::vec3 lift = start + glm::vec3(0, shape.height, 0);
    // From (0,0,0) to (4,0,0) with height 2, the lift point is (0,2,0) and the control point
    // (2,3,0), so halfway through the arc the end is at (2,2,0).
    const glm::vec3 control = (lift + target) * 0.5f + glm::vec3(0, shape.height, 0);

    float elapsed = 0;
    // A rise time of 0 skips the loop, and with it the division by that time; the arc loop below
    // works the same way.
    while (elapsed < shape.riseTime) {
        object->transform().setPosition(start + (lift - start) * std::clamp(elapsed / shape.riseTime, 0.0f, 1.0f));
        on(Event::RiseFrame);
        elapsed += time().deltaTime();
        co_await engine::WaitFrame {};
        // The object may be destroyed while the routine waits, so the reference is tested after
        // each frame before it is used again.
        if (!object)
            co_return;
    }
    // The row regroups while springs fly: a spring aims at where its place stands now, or it would land
    // on a spot that another slot takes.
    if (main && (m_realTarget || m_myPos))
        target = positionOf(m_realTarget ? *m_realTarget : *m_myPos);
    elapsed = 0;
    while (elapsed < shape.arcTime) {
        on(Event::ArcFrame);
        object->transform().setPosition(bezier(lift, control, target, std::clamp(elapsed / shape.arcTime, 0.0f, 1.0f)));
        elapsed += time().deltaTime();
        co_await engine::WaitFrame {};
        if (!object)
            co_return;
    }
    // The last step of the loop normally stops short of the end, so the exact position is set
    // here.
    object->transform().setPosition(target);
    arrive();
    endTravel(kind, target);
}

// Ends the travel phases and starts settling. Paired travels run this once each, so everything in
// it has to bear being repeated.
void SpringController::arrive()
{
    on(Event::Arrived);
    if (SpringMesh* mesh = springmesh.get()) {
        mesh->rotationEulerAngles = glm::vec3(0);
        mesh->GetBackSprings = true;
    }
    invoke("disableitnow", 0.1f);
    if (Detector) {
        // The row runs along world x whichever way the spawner faced, and the detector reaches along x.
        Detector->transform().setRotation(glm::quat(1, 0, 0, 0));
        Detector->setActive(true);
    }
}

// Decides which place the spring rests on from now on. Main and Follow also store the landing
// point, from which followSlot measures how far the slot has moved.
void SpringController::endTravel(TravelKind kind, const glm::vec3& target)
{
    switch (kind) {
    case TravelKind::Main:
        m_realTarget = m_myPos;
        // Where it landed: a slot that moved on during the arc is then followed at once.
        m_previousPosition = target;
        break;
    case TravelKind::Pull:
        // A pull on a spring without a place of its own keeps the earlier resting place.
        if (m_myPos)
            m_realTarget = m_myPos;
        break;
    case TravelKind::Follow:
        m_realTarget = m_myPos;
        m_previousPosition = target;
        repositionSlots();
        on(Event::FollowEnded);
        break;
    }
}

// ---- Merging pulls and following the slot ---------------------------------------------------------------

void SpringController::TakeItToMe(engine::GameObject& destination)
{
    activateParts();
    m_mainPosition1 = &destination;
    startRoutine(MoveToPositionSecondTime(trasformB, positionOf(destination)));
    m_takeItOut = true;
}

void SpringController::TakeItToMe(engine::Transform& destination)
{
    TakeItToMe(destination.gameObject());
}

void SpringController::TakeItToMe2(engine::GameObject& destination)
{
    activateParts();
    m_mainPosition1 = &destination;
    glm::vec3 target = positionOf(destination);
    startRoutine(MoveToPositionLittle(trasformB, target));
    engine::Log::debug("Calling 2");
    // Starts after the first travel, which lands at about 0.1 s. Being a Main travel, it aims
    // again at the stored resting place and so corrects a slot that moved in the meantime.
    startRoutine(MoveToPositionWithDelay(trasformB, target, 0.2f));
    m_takeItOut = true;
}

void SpringController::TakeItToMe2(engine::Transform& destination)
{
    TakeItToMe2(destination.gameObject());
}

void SpringController::StickToThis(engine::GameObject& point)
{
    // Without an earlier TakeItToMe or TakeItToMe2 the call has no effect.
    if (m_takeItOut)
        transform().setPosition(positionOf(point));
}

void SpringController::disableitnow()
{
    if (springmesh)
        springmesh->onlyPosition = false;
}

void SpringController::activateParts()
{
    if (!springmesh)
        return;
    for (const auto& part : springmesh->springParts) {
        if (part)
            part->setActive(true);
    }
}

// ---- Fold steps, once per frame -------------------------------------------------------------------------

void SpringController::update()
{
    // A lost level takes back the taps still waiting: after a continue the row starts empty.
    if (waitsForPlace() && gameManager && gameManager->failedOnce)
        on(Event::LevelLost);
    // Placing comes before following, so a spring placed in this frame can start after a slot that
    // has already moved.
    foldSteps();
    followSlot();
}

void SpringController::foldSteps()
{
    SpringMesh* mesh = springmesh.get();
    if (!mesh)
        return;
    // `SET` was raised at the end of settling in an earlier frame. It is handled before the angles
    // are read, because placeOnSlot resets both to 360.
    if (mesh->SET)
        placeOnSlot();
    // The steps of this frame turn the fold as the mesh has it after the landing above.
    float nearAngle = mesh->angleOfSpring;
    float farAngle = mesh->angleOfSpringForOtherSide;
    const bool placed = alreadytaken();
    if (m_rise) {
        if (!placed && !m_reverse) {
            // The limit is tested before the step, so the angle can pass it: 320 becomes 360 and
            // is then left alone.
            if (farAngle < 340)
                farAngle += 40;
        } else if (!placed && m_reverse) {
            if (nearAngle < 0)
                nearAngle -= 35;
        } else if (placed && !m_reverse) {
            if (nearAngle < 340)
                nearAngle += 60;
        }
    }
    if (m_arc) {
        // An unplaced spring turns back the far side first and the near side only once the far one
        // is at 0 or below; a placed spring uses the near side alone.
        if (!placed && farAngle > 0)
            farAngle -= 40;
        else if (nearAngle > 0)
            nearAngle -= 50;
    }
    if (m_settle) {
        // A placed spring settles five times as fast. The far side goes first, then the near side,
        // and only when neither is above 0 is the spring ready to be placed.
        float step = placed ? 125.0f : 25.0f;
        if (farAngle > 0) {
            farAngle -= step;
        } else if (nearAngle > 0) {
            nearAngle -= step;
        } else {
            mesh->SET = true;
            on(Event::Settled);
        }
    }
    mesh->setNearAngle(nearAngle);
    mesh->setFarAngle(farAngle);
}

void SpringController::placeOnSlot()
{
    SpringMesh& mesh = *springmesh;
    on(Event::Placed);
    mesh.setNearAngle(360);
    mesh.setFarAngle(360);
    // Cleared so that the landing is handled once per settling.
    mesh.SET = false;
    // By now endTravel has stored the place reached. A destination without a Slot component is
    // simply not marked.
    if (m_realTarget) {
        if (Slot* slot = m_realTarget->getComponent<Slot>())
            slot->placed = true;
    }
}

void SpringController::followSlot()
{
    if (!alreadytaken() || !m_realTarget || MergingHapining() || !m_myPos)
        return;
    // Compares the slot's x now with that of the last landing: landed at 3, a slot now at 4.5 is
    // followed, one at 3.8 is not. The landing of the follow updates the stored position, which
    // ends the chase.
    m_imove = std::abs(positionOf(*m_myPos).x - m_previousPosition.x) > kFollowDistance;
    // While a travel is running no second follow is started; the check comes round again next
    // frame.
    if (m_imove && !isMoving())
        TakeItToMe2(*m_realTarget);
}
