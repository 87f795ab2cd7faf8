/*
 * Tests the two tags separately, so a "Coin" that also matches `thistag` is both hidden and
 * credited by the same touch.
 */
#include "game/economy/DestroyCoinsCollided.h"

#include "game/economy/MoneySystem.h"

#include "engine/GameObject.h"

void DestroyCoinsCollided::onTriggerEnter(engine::Collider& other)
{
    engine::GameObject& item = other.gameObject();
    if (!thistag->empty() && item.compareTag(*thistag)) {
        item.setActive(false);
        if (anim)
            anim->play();
    }
    if (item.compareTag("Coin") && moneySystem)
        moneySystem->Money += 1;
}
