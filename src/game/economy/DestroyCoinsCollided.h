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
    engine::Link<engine::Animation> anim;
    engine::Setting<std::string> thistag;
    engine::Link<MoneySystem> moneySystem;

    static auto links()
    {
        using T = DestroyCoinsCollided;
        return engine::links(engine::optional("anim", &T::anim),
            engine::setting("thistag", &T::thistag),
            engine::optional("moneySystem", &T::moneySystem));
    }

    void onTriggerEnter(engine::Collider& other) override;
};
