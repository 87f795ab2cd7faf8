/*
 * Check() brings up the hand and its animation while the stored flag is 0 and then sets the flag,
 * so later calls show nothing; update() watches for the press that takes the hand away.
 */
#include "game/menus/TutorialPress.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

TutorialPress::TutorialPress()
{
    expose("Check", &TutorialPress::Check);
}

void TutorialPress::Check()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt("CheckHand") == 0) {
        if (hand)
            hand->setActive(true);
        if (anim)
            anim->play();
    }
    store.setInt("CheckHand", 1);
}

void TutorialPress::update()
{
    if (hand && hand->activeSelf() && world().input().pointerDown())
        hand->setActive(false);
}
