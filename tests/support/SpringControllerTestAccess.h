// SpringControllerTestAccess: the faults and readings a test puts straight into a spring's state, where no
// tap or frame of the game can make them on cue (a slot forgotten behind the controller's back, a slide seen
// in the middle of a merge). Tests only; the game changes the state through the controller's methods.
#pragma once

#include "game/springs/SpringController.h"

struct SpringControllerTestAccess {
    static void forgetAimedPlace(SpringController& spring) { spring.m_myPos.reset(); }
    static void seeSlotMovedAway(SpringController& spring, bool moved) { spring.m_imove = moved; }
};
