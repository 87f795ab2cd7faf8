// ScenePlay: a simulated player's attempt at a level in the shipped gameplay scene, tapping through the UI and
// the pick at its own pace (play::tapSpawner), with the spring-accounting check watching every frame.
//
// The scene is the one the game builds for "MainGamePlay", playing the layout as its level, on a fresh store
// of a player at that level (coins enough for the continues asked for). Between taps the player waits its
// think time, then reads the board as a person sees it: the springs shown on their spots (those still being
// drawn in are not there yet), which lie over which (the board's cover relations, as the probe read them,
// among the springs shown), the colours in the row and flying there, and the row's room. A tap the game does
// not take (a spring that moved on meanwhile) is decided again at the next frame. A loss is the game's own
// (its loss panel opens); a continue is a tap on the panel's "ContinueCoinsButton".
#pragma once

#include "PlayerAttempt.h"
#include "PlayerModel.h"
#include "SceneProbe.h"

#include "content/LevelLayout.h"

#include <cstdint>

namespace levels {

struct SceneAttemptOptions {
    AttemptOptions attempt;
    // The World's random seed (the game's own chances: energy, sounds).
    std::uint64_t worldSeed { 1 };
    // Game time before the attempt is called off.
    double maxSeconds { 900 };
};

// `probe` holds the layout's relations (probeLayout); the countdown is the game's, not the option's.
Attempt playInScene(const content::LevelLayout& layout, const ProbeResult& probe, PlayerModel& player, const SceneAttemptOptions& options);

}
