// DestroyCoinsCollided: the collector at a counter; it takes the flying items that reach it.
//
// An item tagged `thistag` is switched off (and `anim` plays, if set); an item tagged "Coin" adds one coin to
// the balance, so a reward is credited coin by coin as it arrives. Needs a trigger collider on its object.
#pragma once

#include "engine/Animation.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class MoneySystem;

class DestroyCoinsCollided final : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;
    std::string thistag;
    engine::Ref<MoneySystem> moneySystem;

    void onTriggerEnter(engine::Collider& other) override;
};
