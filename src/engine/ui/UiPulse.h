// UiPulse: a UI object that beats, swelling and settling back a few times, to draw the eye to it.
//
// beat() starts (or restarts) `beats` swells of `period` seconds each, up to `peak` times the object's size;
// between them and after the last the scale is exactly 1. Only the local scale moves, about the pivot, so
// children follow. Time is the loop's unscaled frame time, so a beat runs the same in a paused game and
// headless runs repeat exactly.
#pragma once

#include "engine/Component.h"

namespace engine {

class UiPulse final : public Component {
public:
    int beats { 2 };
    float period { 0.3f };
    float peak { 1.25f };

    void beat();
    bool beating() const { return m_left > 0; }

    void onDisable() override;
    void update() override;

private:
    float m_left { 0 };
};

}
