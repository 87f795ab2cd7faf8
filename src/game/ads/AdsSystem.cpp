/*
 * Turns ad requests into rewards and decides when an interstitial may run. StartAdWatch() either
 * spends a ticket or asks for a rewarded video; both ways end in TheAdIsWatched(), which picks the
 * reward by the string in ID, so ID must be set before the request. Failures of a rewarded video
 * meet in RewardVideoError(), which tells the player. The interstitial path shares two things with
 * this: the flag set when a video is asked for, and the IntersitialAdController, which a watched
 * video switches off and whose timer it starts.
 */
#include "game/ads/AdsSystem.h"

#include "game/ads/IntersitialAdController.h"
#include "game/economy/TicketSystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/Stoptimer.h"
#include "game/level/SuperPowers.h"
#include "game/lives/BuySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/menus/FindOutSystem.h"
#include "game/meta/GenerateSpecialOffer.h"
#include "game/state/StoredKeys.h"

#include "framework/composition/ContainerContext.h"

#include "engine/KeyValueStore.h"
#include "engine/Transform.h"
#include "engine/Log.h"
#include "engine/World.h"

AdsSystem::AdsSystem()
{
    // The strings are separate from the C++ names: renaming a method does not rename what it is
    // exposed as.
    expose("StartAdWatch", &AdsSystem::StartAdWatch);
    expose("TheAdIsWatched", &AdsSystem::TheAdIsWatched);
    expose("OnApplovinShowRewardVideoBtn", &AdsSystem::OnApplovinShowRewardVideoBtn);
    expose("OnApplovinShowBannerBtn", &AdsSystem::OnApplovinShowBannerBtn);
}

void AdsSystem::start()
{
    // A service that is already set is kept. It may also stay null when the run has none, which is
    // why each use checks it.
    if (!m_ads)
        m_ads = framework::runService<framework::IAds>(world());
    // No banner while the stored level is 0 or 1; it first shows at level 2.
    if (world().store().getInt(keys::MyLevel) > 1)
        OnApplovinShowBannerBtn();
}

void AdsSystem::OnApplovinShowBannerBtn()
{
    if (sendAdRequest)
        sendAdRequest();
    if (m_ads)
        m_ads->displayBanner();
}

void AdsSystem::StartAdWatch()
{
    // A ticket stands in for the video: one is taken and the reward follows at once. This path
    // neither sets the flag below nor touches the interstitial gate.
    if (TicketSystem* tickets = ticketSystem.get(); tickets && tickets->Tickets > 0) {
        --tickets->Tickets;
        TheAdIsWatched();
        return;
    }
    // Set when the video is asked for, whatever comes of it; from then on
    // OnApplovinShowInterstitialBtn() returns early.
    AdsAlradyWatchedInTheScene = true;
    OnApplovinShowRewardVideoBtn();
}

void AdsSystem::OnApplovinShowRewardVideoBtn()
{
    if (sendAdRequest)
        sendAdRequest();
    if (!m_ads) {
        RewardVideoError("-1");
        return;
    }
    // The callbacks may come after this scene has gone; they hold the component weakly.
    engine::Ref<AdsSystem> self(*this);
    // Copied now, because ID may be changed for another offer before the video ends; the reward
    // has to match what was asked for.
    std::string id = ID;
    auto requested = m_ads->tryShowRewardedVideo(
        [] { engine::Log::info("Reward video closed"); },
        [self, id] {
            if (AdsSystem* ads = self.get())
                ads->rewardEarned(id);
        },
        [] { engine::Log::info("Reward video canceled"); },
        [self](const std::string& error) {
            if (AdsSystem* ads = self.get())
                ads->RewardVideoError(error);
        },
        kRewardPlacement);
    // A refusal at the call itself is reported here, a later failure through the error callback;
    // the player gets the same panel for both.
    if (!requested) {
        engine::Log::error("Reward video not asked for: {0}", requested.error());
        RewardVideoError(requested.error());
    }
}

void AdsSystem::rewardEarned(const std::string& id)
{
    // Puts back the ID of the request, since TheAdIsWatched() reads the member.
    ID = id;
    TheAdIsWatched();
    if (engine::GameObject* object = world().find("IntersitialAdController")) {
        if (auto* gate = object->getComponent<IntersitialAdController>()) {
            // With the gate shut, an interstitial does not follow straight after a video the
            // player chose to watch.
            gate->adsEnabled = false;
            gate->StartTimer();
        }
    }
}

std::string AdsSystem::reasonText(const std::string& error)
{
    // "-1" is also what this class passes when there is no ad service. Any other code is shown in
    // the text: "timeout" gives "The video could not be shown (timeout)."
    if (error == "-1")
        return "No video is ready right now. Check your connection and try again later.";
    return "The video could not be shown (" + error + "). Nothing was charged; try again later.";
}

void AdsSystem::RewardVideoError(const std::string& error)
{
    engine::Log::info("Reward video error: " + error);
    if (NoInternetReason)
        NoInternetReason->text = reasonText(error);
    if (NoInternet) {
        // Over whichever panel holds the control that asked, or the player would not see why.
        NoInternet->transform().setAsLastSibling();
        NoInternet->setActive(true);
    }
    if (stopTimer)
        stopTimer->stopTimer();
}

void AdsSystem::granted(const char* placement)
{
    if (sendRewardedShow)
        sendRewardedShow(placement);
}

// Each branch checks the component it relies on and returns before granted() when it is absent, so
// no show is reported then. The reported placement is not always the ID:
// "GetFreeHeartInHeartPanel" reports "GetFreeHeart", and "RevivePlus15Sec" reports "Revive".
void AdsSystem::TheAdIsWatched()
{
    if (ID == "GetFreeHeart") {
        if (!buySystem)
            return;
        buySystem->GetMoreHeart1();
        granted("GetFreeHeart");
    } else if (ID == "GetFreeHeartInHeartPanel") {
        if (!buySystem)
            return;
        buySystem->GetMoreHeart1InHeartPanel();
        granted("GetFreeHeart");
    } else if (ID == "GetFreeHeartInsideGame") {
        if (!buyGamePlaySystem)
            return;
        // The heart is given before the level is played again, and the report goes out even when
        // no level system is set.
        buyGamePlaySystem->FreeHeartAD();
        if (levelSystemGamePlay)
            levelSystemGamePlay->PlayAgain();
        granted("GetFreeHeartInsideGame");
    } else if (ID == "RevivePlus15Sec") {
        if (!buyGamePlaySystem)
            return;
        buyGamePlaySystem->removeSelectedADS();
        granted("Revive");
    } else if (ID == "PlusOne") {
        if (!buyGamePlaySystem)
            return;
        if (superPowerSystem)
            superPowerSystem->OpenPlusOneAD();
        if (plusOneButton)
            plusOneButton->setActive(false);
        granted("PlusOne");
    } else if (ID == "GetThatOffer") {
        if (!specialOffer)
            return;
        specialOffer->TakeThatOffer();
        granted("GetSpecialOffer");
    } else if (ID == "TurnOnMirelBook") {
        if (!findOutSystem)
            return;
        findOutSystem->EnableFindOut();
        granted("TurnOnHelp");
    } else if (ID == "GetDoubleSumOfMoneyAD") {
        if (!levelSystemGamePlay)
            return;
        if (ADDMoneyAD)
            ADDMoneyAD->play();
        levelSystemGamePlay->GetDoubleMoney();
        granted("GetDoubleSumOfMoneyAD");
    } else if (ID == "Get15MinHeart") {
        if (!heartSystem)
            return;
        heartSystem->GetFree15MinInvisivleHeart();
        granted("Get15MinHeart");
    } else {
        // An ID that matches no branch grants nothing and reports nothing; it only leaves this
        // warning.
        engine::Log::warning("Unknown ad reward ID: " + ID);
    }
}

void AdsSystem::OnApplovinShowInterstitialBtn(bool win)
{
    // Level 4 returns here, level 5 goes on, unless a rewarded video was asked for in this scene.
    if (world().store().getInt(keys::MyLevel) < 5 || AdsAlradyWatchedInTheScene)
        return;
    engine::GameObject* object = world().find("IntersitialAdController");
    auto* gate = object ? object->getComponent<IntersitialAdController>() : nullptr;
    // The controller must exist and be enabled; without it no interstitial runs at all.
    if (!gate || !gate->adsEnabled)
        return;
    if (sendAdRequest)
        sendAdRequest();
    if (sendInterstitialShow)
        sendInterstitialShow(win ? "LevelCompletion" : "LevelFailed");
    auto onError = [](const std::string& error) { engine::Log::info("Interstitial error: " + error); };
    if (m_ads) {
        auto shown = m_ads->showInterstitial([] { engine::Log::info("Interstitial closed"); }, onError);
        if (!shown)
            engine::Log::error("Interstitial not asked for: {0}", shown.error());
    } else {
        onError("no ad service in this run");
    }
    // Reached on every path past the gate, also when the ad was refused or there is no service.
    gate->playAd();
}
