// AdsSystem: the game's rewarded-video placement of a scene: a reward control sets the reward identifier
// (`ID`) and starts the watch; a finished video pays the grant the identifier names.
//
// The ad network is not wired in yet. Until it is, `grantVideosAtOnce` (a developer setting, logged as such
// at every use) pays a requested video at once; without it a request fails as a video that cannot be shown
// (the no-internet panel, the level timer held). A ticket is spent instead of a video when the player has one.
// Interstitials after a level go through the gate `IntersitialAdController`; from level 5 on and only in a
// scene without a requested rewarded video.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class BuyGamePlaySystem;
class FindOutSystem;
class GenerateSpecialOffer;
class LevelSystemGamePlay;
class Stoptimer;
class SuperPowers;
class TicketSystem;

class AdsSystem final : public engine::Component {
public:
    AdsSystem();

    std::string ID;
    bool AdsAlradyWatchedInTheScene { false };
    engine::Ref<BuyGamePlaySystem> buyGamePlaySystem;
    engine::Ref<LevelSystemGamePlay> levelSystemGamePlay;
    engine::Ref<TicketSystem> ticketSystem;
    engine::Ref<SuperPowers> superPowerSystem;
    engine::Ref<engine::GameObject> plusOneButton;
    engine::Ref<engine::AudioSource> ADDMoneyAD;
    engine::Ref<engine::GameObject> NoInternet;
    engine::Ref<Stoptimer> stopTimer;
    // The hint book, paid by "TurnOnMirelBook"; a scene without one pays nothing for it.
    engine::Ref<FindOutSystem> findOutSystem;
    // The in-level offer panel, paid by "GetThatOffer".
    engine::Ref<GenerateSpecialOffer> specialOffer;
    // Developer setting: grant a requested rewarded video at once, as if it had been watched.
    bool grantVideosAtOnce { false };
    // The "ad_rewarded_show" analytics event with its placement; empty until analytics exist.
    std::function<void(const std::string& placement)> sendRewardedShow;

    void SetID(std::string id) { ID = std::move(id); }
    void StartAdWatch();
    void TheAdIsWatched();
    void OnApplovinShowRewardVideoBtn();
    void RewardVideoError(const std::string& error);
    // Asks for an interstitial after a level (win: after a won level), behind the interstitial gate.
    void OnApplovinShowInterstitialBtn(bool win);
    // The ad service's interstitial show, given the error handler; empty until the ads work lands, which
    // counts as an interstitial that could not be shown.
    std::function<void(bool win, std::function<void(const std::string&)> onError)> showInterstitial;
    // The "ad_interstitial_show" analytics event with its placement; empty until analytics exist.
    std::function<void(const std::string& placement)> sendInterstitialShow;

private:
    void granted(const char* placement);
};
