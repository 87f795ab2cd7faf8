// RewardFlyIn: the scene content of the coin reward: the coin template, the collector at the coin counter,
// the spawner that bursts when its panel opens, and the energy event's "GemsSystem" with its popup.
//
// Coins are world objects (tag "Coin", on the ignore-raycast layer so they never take a tap) that fly into a
// trigger volume placed where the counter is; the collector credits each one to the MoneySystem it is given.
// Call the builders while a scene is being built.
#pragma once

#include "engine/Handle.h"
#include "engine/Template.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class World;
}

class DestroyCoinsCollided;
class EnergySystem;
class MoneySpawner;
class MoneySystem;

namespace content {

// Where the coins of the gameplay scene gather: the world point the gameplay camera shows behind the middle
// of the coin counter at the top right (a point lower on the screen had the coins vanish in the open, under
// the counter); and the burst's centre over the board.
inline constexpr glm::vec3 kCoinCounterPoint { 4.4f, 7.3f, 8.46f };
inline constexpr glm::vec3 kCoinBurstCentre { 0.0f, 2.0f, 0.0f };

// A coin of the win reward. Its name is not one of the counted templates, so a burst has numberOfCoins coins.
engine::Template makeCoinTemplate();
// The trigger volume "CoinCollector" at `where`, crediting `money`.
DestroyCoinsCollided& buildCoinCollector(engine::World& world, const glm::vec3& where, MoneySystem& money);
// "AllFlyingObjs", the burst centre "CoinBurstCentre" and a MoneySpawner on a child of `panel` (so it bursts
// each time the panel opens), aimed at `collector`.
MoneySpawner& buildCoinSpawner(engine::World& world, engine::GameObject& panel, engine::GameObject& collector);

// The "+ n" popup of an energy gain: a UI object pinned over the tapped part, with its label "HowMuch".
engine::Template makeEnergyPopupTemplate();
// Puts EnergySystem on the scene's "GemsSystem" (made if the scene has none yet), with "PlaceForGems" under
// `canvas`; the loss panel's two offer variants may be null.
EnergySystem& buildEnergySystem(engine::World& world, engine::GameObject& canvas, engine::GameObject* gemsPanel,
    engine::GameObject* heartsPanel);

}
