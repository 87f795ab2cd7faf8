/*
 * Keeps a flag closed while a frame-by-frame countdown runs, and opens it when the countdown
 * reaches zero. The first instance to claim the world's slot starts the first wait in awake();
 * playAd() shuts an open gate and starts the next one.
 */
#include "game/ads/IntersitialAdController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

IntersitialAdController* IntersitialAdController::Instance(const engine::World& world)
{
    return world.instances().held<IntersitialAdController>();
}

IntersitialAdController::IntersitialAdController()
{
    expose("StartTimer", &IntersitialAdController::StartTimer);
    expose("playAd", &IntersitialAdController::playAd);
}

void IntersitialAdController::awake()
{
    if (!world().instances().claim(*this)) {
        // Leaves before StartTimer(), so a rejected copy starts no countdown of its own.
        world().destroy(gameObject());
        return;
    }
    world().keepAcrossLoads(gameObject());
    StartTimer();
}

void IntersitialAdController::onDestroy()
{
    world().instances().release(*this);
}

void IntersitialAdController::StartTimer()
{
    // Two countdowns would both subtract from liveTimer, and the 45 seconds would pass in about
    // half the time.
    if (m_countdown)
        stopRoutine(m_countdown);
    liveTimer = timeInterval;
    m_countdown = startRoutine(countdown());
}

engine::Routine IntersitialAdController::countdown()
{
    adsEnabled = false;
    while (liveTimer > 0) {
        co_await engine::WaitFrame {};
        liveTimer -= time().deltaTime();
    }
    liveTimer = 0;
    adsEnabled = true;
    engine::Log::info("Ads enabled");
}

void IntersitialAdController::playAd()
{
    // A call on a closed gate leaves the running countdown as it is.
    if (!adsEnabled) {
        engine::Log::info("Ads are already disabled");
        return;
    }
    adsEnabled = false;
    engine::Log::info("Ad played, ads disabled");
    StartTimer();
}
