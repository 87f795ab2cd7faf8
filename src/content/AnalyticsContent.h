// AnalyticsContent: the scene object "Analytics_SDK" with the game's senders (SendAnalytics, CalculateD137),
// and the links that make a scene's components send through it.
#pragma once

class AdsSystem;
class CalculateD137;
class GameManager;
class LevelSystemGamePlay;
class SendAnalytics;
class gameSceneSystem;

namespace engine {
class World;
}

namespace content {

struct AnalyticsSenders {
    SendAnalytics* send { nullptr };
    CalculateD137* levelDays { nullptr };
};

AnalyticsSenders buildAnalytics(engine::World& world);
// The level's outcomes and ads send through the senders (each pointer may be null: nothing to wire).
void linkAnalytics(const AnalyticsSenders& senders, GameManager* manager, LevelSystemGamePlay* flow, gameSceneSystem* sceneSystem,
    AdsSystem* ads);

}
