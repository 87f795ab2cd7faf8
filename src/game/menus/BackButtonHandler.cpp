/*
 * Answers a back press with the first case that applies: close the exit dialog, click the top-most
 * reachable close control, or open the dialog. topmostCloseControl() ranks the active objects by
 * draw order and tests each listed button with a UI pick. Opening the dialog sets the level
 * timer's stop flag, and Stay() clears it.
 */
#include "game/menus/BackButtonHandler.h"

#include "game/level/TimerSystem.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

#include <map>

namespace {

// Climbs from the hit object through its parents, so a hit on a button's label counts as the
// button; a null hit gives false.
bool within(const engine::GameObject* hit, const engine::GameObject& object)
{
    for (const engine::GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &object)
            return true;
    }
    return false;
}

}

BackButtonHandler::BackButtonHandler()
{
    expose("ExitGame", &BackButtonHandler::ExitGame);
    expose("Stay", &BackButtonHandler::Stay);
}

void BackButtonHandler::update()
{
    if (!world().input().backPressed() || m_paused)
        return;
    // Stay() is called directly, so the dialog closes even if its own button is not in
    // closeControls.
    if (ObjToActive && ObjToActive->activeInHierarchy()) {
        Stay();
        return;
    }
    if (engine::UiButton* close = topmostCloseControl()) {
        close->click();
        return;
    }
    if (!ObjToActive)
        return;
    ObjToActive->setActive(true);
    if (timerSystem)
        timerSystem->stoptimer = true;
}

engine::UiButton* BackButtonHandler::topmostCloseControl() const
{
    engine::World& w = world();
    engine::UiInput ui(w);
    // Drawn later is drawn on top: canvases in their draw order, and in each, later in the hierarchy.
    std::map<const engine::GameObject*, std::size_t> drawn;
    for (engine::Canvas* canvas : ui.canvasesInDrawOrder()) {
        w.visitActive([&](engine::GameObject& object) {
            // The rank is the number of objects already listed: 0, 1, 2 and so on. emplace keeps
            // an existing entry, so an object met again under a later canvas keeps its first rank.
            if (within(&object, canvas->gameObject()))
                drawn.emplace(&object, drawn.size());
            return true;
        });
    }
    engine::UiButton* top = nullptr;
    std::size_t topRank = 0;
    for (const auto& ref : closeControls) {
        engine::UiButton* button = ref.get();
        if (!button || !button->isActiveAndEnabled() || !button->interactable)
            continue;
        const engine::UiRect* rect = button->getComponent<engine::UiRect>();
        if (!rect || !within(ui.pick(rect->screenRect().center()), button->gameObject()))
            continue;
        const auto rank = drawn.find(&button->gameObject());
        const std::size_t at = rank == drawn.end() ? 0 : rank->second;
        // Testing !top lets the first candidate win even at rank 0.
        if (!top || at > topRank) {
            top = button;
            topRank = at;
        }
    }
    return top;
}

void BackButtonHandler::ExitGame()
{
    engine::Log::info("Quit from the exit dialog");
    world().requestQuit();
}

void BackButtonHandler::Stay()
{
    if (ObjToActive)
        ObjToActive->setActive(false);
    if (timerSystem)
        timerSystem->stoptimer = false;
}
