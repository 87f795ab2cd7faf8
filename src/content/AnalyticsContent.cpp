/*
 * Creates the two analytics senders on one scene object and connects gameplay to them through
 * callbacks. linkAnalytics stores a lambda in each component it is given, and when that component
 * calls it, the arguments pass on to the matching sender method. buildAnalytics comes first, since
 * its result supplies the senders.
 */
#include "content/AnalyticsContent.h"

#include "game/ads/AdsSystem.h"
#include "game/analytics/CalculateD137.h"
#include "game/analytics/SendAnalytics.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/gameSceneSystem.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"

namespace content {

AnalyticsSenders buildAnalytics(engine::World& world)
{
    auto& object = world.createObject("Analytics_SDK");
    // Braced initialisers are evaluated left to right, so SendAnalytics is added before
    // CalculateD137.
    return { &object.addComponent<SendAnalytics>(), &object.addComponent<CalculateD137>() };
}

void linkAnalytics(const AnalyticsSenders& senders, GameManager* manager, LevelSystemGamePlay* flow, gameSceneSystem* sceneSystem,
    AdsSystem* ads)
{
    // Refs: a hook that outlives the sender (the scene is going) sends nothing.
    engine::Ref<SendAnalytics> send(senders.send);
    // Each lambda copies its Ref, so the AnalyticsSenders struct itself need not outlive this
    // call.
    engine::Ref<CalculateD137> levelDays(senders.levelDays);
    if (manager) {
        engine::set(*manager, &GameManager::onFailed, [send](int attempts, int level) {
            if (auto* s = send.get())
                s->GameFailedLevel(attempts, level);
        });
    }
    if (flow) {
        engine::set(*flow, &LevelSystemGamePlay::sendAnalytics, [send](int coinsEarned, int attemptsCount) {
            if (auto* s = send.get())
                s->GameCompleteLevel(coinsEarned, attemptsCount);
        });
    }
    if (sceneSystem) {
        // This hook goes to CalculateD137; the others go to SendAnalytics.
        engine::set(*sceneSystem, &gameSceneSystem::calculateD137, [levelDays] {
            if (auto* d = levelDays.get())
                d->OnLevelCompleted();
        });
    }
    if (ads) {
        engine::set(*ads, &AdsSystem::sendRewardedShow, [send](const std::string& placement) {
            if (auto* s = send.get())
                s->AdRewardedShow(placement);
        });
        engine::set(*ads, &AdsSystem::sendInterstitialShow, [send](const std::string& placement) {
            if (auto* s = send.get())
                s->AdInterstitialShow(placement);
        });
        // One ad request reports two events, AdImpressionShowMax and then AdImpression.
        engine::set(*ads, &AdsSystem::sendAdRequest, [send] {
            if (auto* s = send.get()) {
                s->AdImpressionShowMax();
                s->AdImpression();
            }
        });
    }
}

}
