// HeartsContent: the heart displays and controls of the two scenes, and the menu's energy ladder panel.
//
// Menu: the heart counter with its infinite-period and refill texts, the out-of-hearts panel with the
// refill countdown, the free-heart wait and the one-heart controls. Gameplay: the level's heart counter and
// replay controls. Call the builders while a scene is being built; references to other parts' components
// (scene flow, ads, scene switch) are passed in and may be null where the scene has none.
#pragma once

namespace engine {
class GameObject;
class World;
}

class AdsSystem;
class CollectThingsSystem;
class HeartSystem;
class MoneySystem;
class SceneManage;
class StatsSystem;
class gameSceneSystem;

namespace content {

inline constexpr float kHeartCost = 100;

HeartSystem& buildMenuHearts(engine::World& world, engine::GameObject& canvas, MoneySystem& money, SceneManage* sceneManage);
// Puts the menu's heart panels (out of hearts, not enough coins, hearts back) over everything the menu built
// after them, so that an open panel is what a tap meets; call once the rest of the menu is built.
void raiseMenuHeartPanels(HeartSystem& hearts);
StatsSystem& buildLevelHearts(engine::World& world, engine::GameObject& canvas, gameSceneSystem* flow, AdsSystem* ads);
// The confirmation panel "Surender" of the level's leave control (`hearts`, a HeartSystem of the gameplay
// scene): "LeaveYesButton" leaves through the scene flow's heart-spending exit, "StayButton" closes the panel.
// Build it after the panels it must lie over.
engine::GameObject& buildLeaveConfirmation(engine::World& world, engine::GameObject& canvas, gameSceneSystem& flow, HeartSystem& hearts);
CollectThingsSystem& buildEnergyLadder(engine::World& world, engine::GameObject& canvas, MoneySystem& money);

}
