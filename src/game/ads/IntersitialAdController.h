// IntersitialAdController: the one interstitial gate of the game (scene object "IntersitialAdController"),
// kept across scene loads; it opens `timeInterval` seconds after start, after each interstitial request and
// after each completed rewarded video.
//
// Only the gate is here; showing an interstitial is the ad placements' business.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class IntersitialAdController final : public engine::Component {
public:
    static engine::Ref<IntersitialAdController> Instance;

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
