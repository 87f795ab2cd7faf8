/*
 * Reads the level and the tutorial mark once on creation, shows the fitting object and then
 * advances on presses. `working` stays false on other levels, so `update()` returns at once there.
 */
#include "game/menus/TutorialScript.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

}

void TutorialScript::awake()
{
    engine::KeyValueStore& store = world().store();
    m_level = store.getInt(keys::MyLevel);
    if (m_level == 1 && store.getInt(keys::Tutorial) == 0) {
        setShown(Tutorial1, true);
        working = true;
    }
    if (m_level == 2) {
        store.setInt(keys::Tutorial, 1);
        setShown(Tutorial1, false);
        setShown(Tutorial3, true);
        working = true;
    }
}

void TutorialScript::update()
{
    if (!working || !world().input().pointerDown())
        return;
    ++steps;
    // Level 2 is settled before the step count is looked at, so its presses never reach the level
    // 1 sequence below.
    if (m_level == 2) {
        setShown(Tutorial3, false);
        return;
    }
    if (steps == 1) {
        setShown(Tutorial1, false);
        setShown(Tutorial2, true);
    } else if (steps == 2) {
        setShown(Tutorial1, false);
        setShown(Tutorial2, false);
        gameObject().setActive(false);
    }
}
