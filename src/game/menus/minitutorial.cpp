/*
 * Matches the stored level and tutorial counter against a table on creation, shows the matching
 * overlays and advances the counter. `update()` then waits for the moment to hide them.
 */
#include "game/menus/minitutorial.h"

#include "game/level/TimerSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace {

struct Row {
    int level;
    int required;
    // Pointers to members let one constant table serve any instance; `this->*member` finds the
    // actual link.
    engine::Link<engine::GameObject> minitutorial::*overlay;
    engine::Link<engine::GameObject> minitutorial::*inside;
};

constexpr Row kRows[] = {
    { 16, 2, &minitutorial::MiniTutorial3, &minitutorial::MiniTutorial3Inside },
    { 11, 1, &minitutorial::MiniTutorial2, &minitutorial::MiniTutorial2Inside },
    { 6, 0, &minitutorial::MiniTutorial1, &minitutorial::MiniTutorial1Inside },
};

}

void minitutorial::awake()
{
    engine::KeyValueStore& store = world().store();
    int level = store.getInt(keys::MyLevel);
    int shown = store.getInt(keys::MiniTutorial);
    for (const Row& row : kRows) {
        // Both values must match: level 11 with counter 1 shows the second tutorial and stores 2,
        // so the next visit to level 11 finds no row.
        if (level != row.level || shown != row.required)
            continue;
        for (auto member : { row.overlay, row.inside }) {
            if (const auto& object = this->*member)
                object->setActive(true);
        }
        store.setInt(keys::MiniTutorial, row.required + 1);
        if (timerSystem)
            timerSystem->TimesOver = true;
        m_shown = true;
        return;
    }
}

void minitutorial::update()
{
    if (!m_shown)
        return;
    if (timerSystem && timerSystem->TimesOver) {
        // Remembers that taps were refused, so once `TimesOver` is cleared the overlays go without
        // waiting for a press.
        m_refusing = true;
        return;
    }
    if (m_refusing || world().input().pointerDown())
        hideOverlays();
}

void minitutorial::hideOverlays()
{
    // Ends the work of `update()`. All six overlays are switched off, so nobody has to remember
    // which row was shown.
    m_shown = false;
    for (auto member : { &minitutorial::MiniTutorial1, &minitutorial::MiniTutorial2, &minitutorial::MiniTutorial3,
             &minitutorial::MiniTutorial1Inside, &minitutorial::MiniTutorial2Inside, &minitutorial::MiniTutorial3Inside }) {
        if (const auto& object = this->*member)
            object->setActive(false);
    }
}
