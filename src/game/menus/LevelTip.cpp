/*
 * Holds a tip open until the first press; without a Tip, working stays false and the object stays
 * on.
 */
#include "game/menus/LevelTip.h"

#include "engine/World.h"

void LevelTip::awake()
{
    if (!Tip)
        return;
    Tip->setActive(true);
    working = true;
}

void LevelTip::update()
{
    if (!working || !world().input().pointerDown())
        return;
    working = false;
    if (Tip)
        Tip->setActive(false);
    gameObject().setActive(false);
}
