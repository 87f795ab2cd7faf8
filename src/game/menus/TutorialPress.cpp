/*
 * Shows a hand and plays its animation on the first check, and hides the hand at a press.
 */
#include "game/menus/TutorialPress.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

TutorialPress::TutorialPress()
{
    expose("Check", &TutorialPress::Check);
}

void TutorialPress::Check()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::CheckHand) == 0) {
        if (hand)
            hand->setActive(true);
        if (anim)
            anim->play();
    }
    // Stored on every call, even when `hand` is empty, so later checks show nothing.
    store.setInt(keys::CheckHand, 1);
}

void TutorialPress::update()
{
    if (hand && hand->activeSelf() && world().input().pointerDown())
        hand->setActive(false);
}
