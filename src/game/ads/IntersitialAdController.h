// IntersitialAdController: the one interstitial gate of the game (scene object "IntersitialAdController"),
// kept across scene loads; it opens `timeInterval` seconds after start, after each interstitial request and
// after each completed rewarded video.
//
// Only the gate is here; showing an interstitial is the ad placements' business. The one gate is its World's:
// Instance(world) is the live one holding the World's slot (see engine/WorldInstances.h), and a later copy
// (the scene built again) removes itself in awake().
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class World;
}

class IntersitialAdController final : public engine::Component {
public:
    static IntersitialAdController* Instance(const engine::World& world);

    IntersitialAdController();

    bool adsEnabled { false };
    float timeInterval { 45 };
    float liveTimer { 0 };

    void StartTimer();
    void playAd();
    bool AreAdsEnabled() const { return adsEnabled; }

    void awake() override;
    void onDestroy() override;

private:
    engine::Routine countdown();
    engine::RoutineHandle m_countdown;
};
