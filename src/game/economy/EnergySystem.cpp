/*
 * Collects a level's energy in memory and touches the store only at its edges. awake() loads the
 * stored total if the event is live, each AddEnergy() shows a popup and raises FoundEnergy, and
 * update() copies that number to its text. Win() writes the total back, DontNeedGems() stores
 * zero, and Failed() only picks a panel. RecheckGems() must run before CheckOrGoToPanel is read,
 * since no other method here sets it.
 */
#include "game/economy/EnergySystem.h"

#include "game/economy/EnergyLadder.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartTimer.h"
#include "game/springs/SamePosition.h"
#include "game/state/StoredKeys.h"

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"

#include <string>

EnergySystem::EnergySystem()
{
    expose("Win", &EnergySystem::Win);
    expose("Failed", &EnergySystem::Failed);
    expose("RecheckGems", &EnergySystem::RecheckGems);
    expose("DontNeedGems", &EnergySystem::DontNeedGems);
}

void EnergySystem::awake()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::Event2isLive) != 1)
        return;
    // Counting goes on from the stored total, so Win() can overwrite it instead of adding: 15
    // stored and 5 gained are written as 20.
    FoundEnergy = store.getInt(keys::Energy);
    EventIsLive = true;
}

void EnergySystem::update()
{
    if (engine::UiText* text = howmuch.get())
        text->text = std::to_string(FoundEnergy);
}

engine::GameObject* EnergySystem::showPopup(int give)
{
    if (!plusEnergy)
        return nullptr;
    engine::World& w = world();
    engine::GameObject* place = w.find("PlaceForGems");
    engine::GameObject& popup = w.instantiate(plusEnergy, place ? &place->transform() : nullptr);
    if (engine::Transform* label = popup.transform().find("HowMuch")) {
        if (auto* text = label->gameObject().getComponent<engine::UiText>())
            text->text = "+ " + std::to_string(give);
    }
    if (auto* animation = popup.getComponent<engine::Animation>())
        animation->play();
    // Popups come with every other tap; without this they would pile up for the whole level.
    w.destroy(popup, popupSeconds);
    // The caller may use the pointer at once but must not keep it, as the popup is destroyed after
    // popupSeconds.
    return &popup;
}

void EnergySystem::AddEnergy(int give, engine::Transform& whereToBe)
{
    if (!EventIsLive)
        return;
    // A missing template costs only the popup; the energy below is still counted.
    if (engine::GameObject* popup = showPopup(give)) {
        if (auto* marker = popup->getComponent<SamePosition>())
            marker->follow(&whereToBe.gameObject());
    }
    FoundEnergy += give;
}

// The same as the marker does once before its first frame, for a bare world point.
void EnergySystem::AddEnergy(int amount, const glm::vec3& from)
{
    if (!EventIsLive)
        return;
    engine::GameObject* popup = showPopup(amount);
    engine::Camera* camera = engine::Camera::main(world());
    engine::Transform* parent = popup ? popup->transform().parent() : nullptr;
    if (camera && parent) {
        glm::vec3 screen = camera->worldToScreenPoint(from);
        // A point behind the camera has no sensible place on the screen, so the popup then stays
        // where it was made.
        if (screen.z > 0) {
            engine::UiLayout layout = engine::uiLayoutOf(parent->gameObject());
            float scale = layout.scale > 0 ? layout.scale : 1.0f;
            // From screen units to the parent's own units around its centre: with centre (400,
            // 300) and scale 2, a point at (500, 340) becomes (50, 20).
            glm::vec2 local = (glm::vec2(screen) - layout.rect.center()) / scale;
            popup->transform().setLocalPosition({ local.x, local.y, 0 });
        }
    }
    FoundEnergy += amount;
}

void EnergySystem::Win()
{
    world().store().setInt(keys::Energy, FoundEnergy);
}

void EnergySystem::DontNeedGems()
{
    world().store().setInt(keys::Energy, 0);
}

void EnergySystem::Failed()
{
    bool hasGems = FoundEnergy > 0;
    if (GemsPanel)
        GemsPanel->setActive(hasGems);
    // Hearts are offered to a player who is short of them: not with every heart there, nor while an
    // infinite-hearts period runs (where none is spent).
    const engine::KeyValueStore& store = world().store();
    // Only the presence of the timer key counts here, not the value it holds.
    bool heartsFull = store.hasKey(keys::HeartInfinityTimer) || store.getInt(keys::Hearts) >= HeartManager::HeartsMax;
    if (HeartsPanel)
        HeartsPanel->setActive(!hasGems && !heartsFull);
}

void EnergySystem::RecheckGems()
{
    if (!EventIsLive)
        return;
    int threshold = EnergyLadder::threshold(world().store().getInt(keys::WhichTime));
    // Reaching the exact amount is enough: at stage 1, which needs 85, 84 gives false and 85 true.
    CheckOrGoToPanel = FoundEnergy >= threshold;
    engine::Log::info(CheckOrGoToPanel ? "CheckOrGoToPanel true" : "CheckOrGoToPanel false");
}
