/*
 * Decides whether a rewarded video may start from two pieces of state: a showing flag set from
 * outside and the time the last show ended. rewardVideoCallback() ends a show by clearing the flag
 * and starting the guard period.
 */
#include "AdsStateChecker.h"
#include "AbstractAdManager.h"

#include "engine/World.h"

namespace framework {

AdsStateChecker::AdsStateChecker(std::shared_ptr<rx::MainLoop> loop)
    : m_loop(std::move(loop))
{
}

double AdsStateChecker::now() const
{
    return m_loop->world().time().realtimeSinceStartup();
}

AdsStateChecker::CantShowReason AdsStateChecker::cantShowReason() const
{
    if (m_isUnderShowing)
        return CantShowReason::UnderShowing;
    if (m_ads == nullptr || !m_ads->isRewardedVideoAvailable())
        return CantShowReason::NotAvailable;
    // Before the first show ended the last time is -1, so start-up is never guarded.
    if (now() <= m_lastShowingTime + kGuardSeconds)
        return CantShowReason::Timer;
    return CantShowReason::None;
}

bool AdsStateChecker::isAdsAvailable(const std::string& placement)
{
    switch (cantShowReason()) {
    case CantShowReason::None:
        return true;
    case CantShowReason::NotAvailable:
        // A null m_ads or another IAds implementation fails the cast, so the refusal then goes out
        // without the event.
        if (auto* manager = dynamic_cast<AbstractAdManager*>(m_ads))
            manager->onAdFailedEvent("ad_rewarded_fail", "RewardedVideo is not ready", placement);
        showErrorNotAvailable();
        return false;
    case CantShowReason::UnderShowing:
    case CantShowReason::Timer:
        return false;
    }
    return false;
}

void AdsStateChecker::rewardVideoCallback()
{
    m_isUnderShowing = false;
    // An end at 10.0 s refuses requests up to and including 10.5 s.
    m_lastShowingTime = now();
}

}
