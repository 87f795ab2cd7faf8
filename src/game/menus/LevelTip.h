// LevelTip: the tip of a level that brings a new kind of board (a long spring over three, a spring over a
// spring, a padlock in the row, ...), shown as the level starts and gone at the player's first press.
//
//   created, `Tip` set     show `Tip`, working
//   press while working    hide `Tip`, own object off
//
// The card takes no presses: the press that closes it still reaches the spring under the finger. The tip
// shows on every attempt of its level, as level 1's tutorial does until the player moves on.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class LevelTip final : public engine::Component {
public:
    engine::Link<engine::GameObject> Tip;

    static auto links()
    {
        using T = LevelTip;
        return engine::links(engine::required("Tip", &T::Tip));
    }

    bool working { false };

    void awake() override;
    void update() override;
};
