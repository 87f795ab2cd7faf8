#include "game/ads/AdsSystem.h"

#include "game/menus/FindOutSystem.h"

#include "game/level/BuyGamePlaySystem.h"
#include "game/ads/IntersitialAdController.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/Stoptimer.h"
#include "game/meta/GenerateSpecialOffer.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Rewards whose receivers live in other scenes or come with later work; in this scene they pay nothing.
constexpr std::array<std::string_view, 4> kRewardsOfOtherReceivers {
    "GetFreeHeart", "GetFreeHeartInHeartPanel", "TurnOnMirelBook", "Get15MinHeart"
};

}

AdsSystem::AdsSystem()
{
    expose("StartAdWatch", &AdsSystem::StartAdWatch);
    expose("TheAdIsWatched", &AdsSystem::TheAdIsWatched);
    expose("OnApplovinShowRewardVideoBtn", &AdsSystem::OnApplovinShowRewardVideoBtn);
}

void AdsSystem::StartAdWatch()
{
    if (TicketSystem* tickets = ticketSystem.get(); tickets && tickets->Tickets > 0) {
        --tickets->Tickets;
        TheAdIsWatched();
        return;
    }
    AdsAlradyWatchedInTheScene = true;
    OnApplovinShowRewardVideoBtn();
}

void AdsSystem::OnApplovinShowRewardVideoBtn()
{
    if (!grantVideosAtOnce) {
        RewardVideoError("-1");
        return;
    }
    engine::Log::info("Rewarded video granted at once (developer setting)");
    TheAdIsWatched();
    if (engine::GameObject* object = world().find("IntersitialAdController")) {
        if (auto* gate = object->getComponent<IntersitialAdController>()) {
            gate->adsEnabled = false;
            gate->StartTimer();
        }
    }
}

void AdsSystem::RewardVideoError(const std::string& error)
{
    engine::Log::info("Reward video error: " + error);
    if (NoInternet)
        NoInternet->setActive(true);
    if (stopTimer)
        stopTimer->stopTimer();
}

void AdsSystem::granted(const char* placement)
{
    if (sendRewardedShow)
        sendRewardedShow(placement);
}

void AdsSystem::TheAdIsWatched()
{
    if (ID == "GetFreeHeartInsideGame") {
        if (!buyGamePlaySystem)
            return;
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
    } else if (ID == "GetDoubleSumOfMoneyAD") {
        if (!levelSystemGamePlay)
            return;
        if (ADDMoneyAD)
            ADDMoneyAD->play();
        levelSystemGamePlay->GetDoubleMoney();
        granted("GetDoubleSumOfMoneyAD");
    } else if (ID == "GetThatOffer") {
        if (!specialOffer)
            return;
        specialOffer->TakeThatOffer();
        granted("GetThatOffer");
    } else if (ID == "TurnOnMirelBook" && findOutSystem) {
        findOutSystem->EnableFindOut();
        granted("TurnOnMirelBook");
    } else if (std::find(kRewardsOfOtherReceivers.begin(), kRewardsOfOtherReceivers.end(), ID) == kRewardsOfOtherReceivers.end()) {
        engine::Log::warning("Unknown ad reward ID: " + ID);
    }
}

void AdsSystem::OnApplovinShowInterstitialBtn(bool win)
{
    if (world().store().getInt("MyLevel") < 5 || AdsAlradyWatchedInTheScene)
        return;
    engine::GameObject* object = world().find("IntersitialAdController");
    auto* gate = object ? object->getComponent<IntersitialAdController>() : nullptr;
    if (!gate || !gate->adsEnabled)
        return;
    if (sendInterstitialShow)
        sendInterstitialShow(win ? "LevelCompletion" : "LevelFailed");
    auto onError = [](const std::string& error) { engine::Log::info("Interstitial error: " + error); };
    if (showInterstitial)
        showInterstitial(win, onError);
    else
        onError("no ad service in this build");
    gate->playAd();
}
