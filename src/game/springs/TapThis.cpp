/*
 * Turns a pointer press on one spring part into either a normal tap or a colour-wide punch.
 * awake() and SetUp() fill the links both paths read; onPointerDown() then reaches
 * DoMinFunction(), which picks the path from m_superGloveTap. The normal path passes a chain of
 * checks before it hands the spring to its SpringController, while the punch path skips those
 * checks and walks the world's spawners, tap targets and slots. Links may be empty: a missing one
 * drops its own check or effect and the rest goes on.
 */
#include "game/springs/TapThis.h"

#include "game/springs/MovingSpringNice.h"

#include "game/springs/CheckHeight.h"
#include "game/economy/EnergyReceiver.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/level/TimerSystem.h"
#include "game/level/onmouseclick.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace {

engine::AudioSource* soundOn(engine::World& world, std::string_view name)
{
    engine::GameObject* object = world.find(name);
    return object ? object->getComponent<engine::AudioSource>() : nullptr;
}

void play(const engine::Ref<engine::AudioSource>& sound)
{
    if (sound)
        sound->play();
}

}

TapThis::TapThis()
{
    expose("DoMinFunction", &TapThis::DoMinFunction);
    expose("AfterGettingBackReachedSpotPlaces", &TapThis::AfterGettingBackReachedSpotPlaces);
}

void TapThis::awake()
{
    linkToSpring();
    m_boxCollider = getComponent<engine::BoxCollider>();
    if (m_boxCollider)
        m_boxCollider->setSize({ 0.085f, 0.08f, 0.02f });
}

void TapThis::start()
{
    SetUp();
}

// The parts are built at run time from one part template, which cannot know its spring; each tap target
// finds its spring's controller, colour and overlap checker above it instead.
void TapThis::linkToSpring()
{
    // A controller linked beforehand wins over one found among the parents. Without either,
    // nothing below can be resolved, because the other lookups start from the controller's
    // transform.
    SpringController* controller = springController ? springController.get() : gameObject().getComponentInParent<SpringController>();
    if (!controller)
        return;
    own(springController) = controller;
    engine::Transform& root = controller->transform();
    if (!springColor) {
        if (engine::Transform* b = root.find("B"))
            own(springColor) = b->gameObject().getComponent<SpringColor>();
    }
    if (!checkHeight) {
        if (engine::Transform* column = root.find("CheckingHeight"))
            own(checkHeight) = column->gameObject().getComponent<CheckHeight>();
    }
    if (!m_movingSpringsNice) {
        if (engine::Transform* b = root.find("B"))
            m_movingSpringsNice = b->gameObject().getComponent<MovingSpringNice>();
    }
    // An id given earlier through setMyID() is kept; only an empty one is filled from the checker.
    if (m_myID.empty() && checkHeight)
        m_myID = checkHeight->ID;
}

void TapThis::SetUp()
{
    // Runs ahead of the m_startedON check, so links that awake() could not resolve get another try
    // on each call, while the scene lookup below is done once.
    linkToSpring();
    if (m_startedON)
        return;
    engine::World& w = world();
    engine::GameObject* timerObject = w.find("Timer");
    // Without a timer none of the scene links is looked up, yet m_startedON is still set, so a
    // later call does not search again.
    if (timerObject && timerObject->getComponent<TimerSystem>()) {
        own(timerSystem) = timerObject->getComponent<TimerSystem>();
        if (engine::GameObject* manager = w.find("GameManager"))
            own(gameManager) = manager->getComponent<GameManager>();
        if (engine::GameObject* gems = w.find("GemsSystem")) {
            for (const auto& component : gems->components()) {
                // The link holds a plain Component, so the interface is found by cast; the first
                // match is kept, and energyReceiver() casts it again on use.
                if (dynamic_cast<EnergyReceiver*>(component.get())) {
                    own(energySystem) = component.get();
                    break;
                }
            }
        }
        m_cantSoundFX = soundOn(w, "CantSoundFX");
        m_punchSoundFx = soundOn(w, "PunchSoundFx");
        m_punchSoundFx2 = soundOn(w, "PunchSoundFx2");
    }
    m_startedON = true;
}

void TapThis::onPointerDown()
{
    SpringController* controller = springController.get();
    // A press during a shake is dropped before a path is chosen, so it cannot trigger a punch
    // either.
    if (controller && controller->springmesh && controller->springmesh->shaking)
        return;
    DoMinFunction();
}

void TapThis::onPointerUp()
{
    if (!doRecheck)
        return;
    switchOffHeldMode();
    m_timer = 0;
}

void TapThis::AfterGettingBackReachedSpotPlaces()
{
    switchOffHeldMode();
    DoMinFunction();
    m_timer = 0;
}

void TapThis::DoMinFunction()
{
    if (m_superGloveTap)
        punch();
    else
        tap();
}

void TapThis::tap()
{
    // Already tapped: it waits for a place in the row.
    if (springController && springController->waitsForPlace())
        return;
    if (timerSystem && timerSystem->TimesOver)
        return;
    // Checked before the refusal, so a covered spring gets no shake or sound while the row is
    // full.
    if (rowIsFull())
        return;
    if (m_canttouch || (checkHeight && checkHeight->CantMove)) {
        refuse();
        return;
    }
    if (checkHeight)
        checkHeight->tapped = true;
    // Two taps in five pay a little energy.
    if (world().random().range(0, 5) >= 3)
        awardEnergy();
    if (springController)
        springController->Clicked();
}

// Full for a tap: no free slot and no merge coming that frees one (SlotManager::takesAnotherSpring).
bool TapThis::rowIsFull() const
{
    // With no manager or slot manager the row counts as having room, so the tap can still reach
    // the controller.
    GameManager* manager = gameManager.get();
    if (!manager || !manager->slotManager)
        return false;
    return !manager->slotManager->takesAnotherSpring();
}

void TapThis::refuse()
{
    engine::Log::info("AAAAAAAA2");
    if (checkHeight)
        checkHeight->PlayAnimation();
    play(m_cantSoundFX);
}

void TapThis::awardEnergy()
{
    // The upper bound is excluded, as in tap()'s draw of 0 to 4, so the amount is 1, 2 or 3.
    int amount = world().random().range(1, 4);
    if (EnergyReceiver* receiver = energyReceiver())
        receiver->AddEnergy(amount, transform().position());
}

EnergyReceiver* TapThis::energyReceiver() const
{
    return energySystem ? dynamic_cast<EnergyReceiver*>(energySystem.get()) : nullptr;
}

void TapThis::punch()
{
    engine::World& w = world();
    std::string color = springColor ? springColor->colorName : std::string();
    engine::GameObject* glove = w.find("PunchSkill");
    play(m_punchSoundFx);
    play(m_punchSoundFx2);

    for (SpawnSpring* spawner : w.findObjectsOfType<SpawnSpring>())
        spawner->RemoveColors(color);

    // Collected first: sending a spring off changes nothing in this list, but keep handles anyway.
    std::vector<engine::Ref<TapThis>> targets;
    for (TapThis* target : w.findObjectsOfType<TapThis>())
        targets.emplace_back(target);
    for (const auto& handle : targets) {
        TapThis* target = handle.get();
        if (!target)
            continue;
        // Disarmed before the colour test, so one punch uses up the flag on each target in the
        // list, other colours included.
        target->m_superGloveTap = false;
        if (!target->springColor || target->springColor->colorName != color)
            continue;
        engine::Log::info("My color: " + color);
        if (SpringController* controller = target->springController.get()) {
            controller->armPunch();
            if (glove) {
                if (auto* cursor = glove->getComponent<onmouseclick>())
                    cursor->Touched();
            }
            controller->Clicked();
        }
    }

    for (Slot* slot : w.findObjectsOfType<Slot>()) {
        // A free (or locked) slot has no colour; an unpainted spring must not "free" those.
        if (slot->usedByColor.empty() || slot->usedByColor != color)
            continue;
        // With 5 slots used and 3 of them in this colour, the loop resets those 3 and takes
        // slotsUsed down to 2.
        slot->ResetSlot();
        if (gameManager)
            gameManager->slotsUsed -= 1;
    }
}

void TapThis::switchOffHeldMode()
{
    if (m_movingSpringsNice)
        m_movingSpringsNice->setEnabled(false);
}
