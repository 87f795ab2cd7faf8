// Slot: the state of one holder slot of the row (or of the punch slot beside it).
//
// A slot is free, claimed (a spring flies to it), occupied (the spring has landed), merging, or locked. Only
// occupied and locked slots count as used. A non-punch slot adds its place to the level's capacity the first
// time it becomes active, so the hidden seventh slot only counts once revealed. The punch slot takes springs
// off the board: a spring end that reaches it is hidden and counted as cleared.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string>

class GameManager;

class Slot final : public engine::Component {
public:
    std::string usedByColor;
    bool used { false };
    bool placed { false };
    bool merginNow { false };
    bool locked { false };
    engine::Setting<bool> Punch;
    engine::Link<GameManager> gameManager;

    static auto links()
    {
        using T = Slot;
        return engine::links(engine::required("gameManager", &T::gameManager),
            engine::setting("Punch", &T::Punch, false));
    }

    // The root of the spring that claimed the slot; null when free.
    engine::Ref<engine::GameObject> whoUsingIt;

    // Frees the slot; `locked` and `Punch` stay as they are.
    void ResetSlot();
    // Occupied (landed, not merging) or locked: what the row-full test counts.
    bool countsAsUsed() const { return placed && !merginNow; }
    bool isFree() const { return !used && !whoUsingIt; }

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool m_addedToCapacity { false };
};
