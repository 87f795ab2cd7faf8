// UiTransition: a UI object that pops in when shown and shrinks away when hidden, for any panel.
//
// Showing (activating the object) starts the scale at `hiddenScale` and eases it to 1 with a slight
// overshoot over `duration`; hide() eases it back and then deactivates the object. Only the object's
// local scale moves, about its pivot, so children follow and the pick sees what is drawn. Time is the
// loop's frame time (unaffected by time scale, so a paused game's panels still move), which keeps headless
// runs with a fixed dt exactly repeatable. An object deactivated directly simply vanishes.
//
//   state    | on show        | update                      | hide()
//   Hidden   | -> Showing     |                             |
//   Showing  | restart        | scale up; at 1 -> Shown      | -> Hiding from the current scale
//   Shown    |                |                             | -> Hiding
//   Hiding   | -> Showing     | scale down; at end -> Hidden |
#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Whether the object is in a panel that is shrinking away (its own or an ancestor's transition hiding).
bool closing(const GameObject& object);

class UiTransition final : public Component {
public:
    enum class State { Hidden, Showing, Shown, Hiding };

    float duration { 0.22f };
    float hiddenScale { 0.86f };

    void hide();
    State state() const { return m_state; }
    // 0 hidden .. 1 shown.
    float progress() const { return m_progress; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void apply();

    State m_state { State::Hidden };
    float m_progress { 0 };
};

}
