// AdsSystem: the game's ad placements of one scene: the banner, the rewarded videos that pay the reward a
// control names, and the interstitial asked for after a level behind the gate IntersitialAdController.
//
// A reward control calls SetID(id) then StartAdWatch(). A ticket, when the player has one, is spent instead
// of a video and pays at once. Otherwise the video is asked of the ads (IAds, from the run's container):
//   the video          | what the player gets
//   -------------------+--------------------------------------------------------------------------------
//   earned its reward  | the reward of the identifier asked for, once; the interstitial gate closes for
//                      | one interval
//   closed early       | nothing ("Reward video canceled")
//   none to show, or   | nothing; the NoInternet panel says why, and the level timer is held
//   failed to display  |
// Each reward pays only when its receiver is set in this scene (the table is in AdsSystem.cpp); an unknown
// identifier pays nothing and is warned about. The identifier is the one of the request: a control used
// while a video is up does not change what that video pays. A video that ends after its scene has gone pays
// nothing. Interstitials after a level: from level 5 on, never in a scene where a video was asked for.
#pragma once

#include "framework/ads/IAds.h"

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

#include <functional>
#include <memory>
#include <string>

class BuyGamePlaySystem;
class BuySystem;
class FindOutSystem;
class GenerateSpecialOffer;
class HeartSystem;
class LevelSystemGamePlay;
class Stoptimer;
class SuperPowers;
class TicketSystem;

class AdsSystem final : public engine::Component {
public:
    AdsSystem();

    std::string ID;
    bool AdsAlradyWatchedInTheScene { false };
    engine::Link<HeartSystem> heartSystem;
    engine::Link<BuySystem> buySystem;
    engine::Link<BuyGamePlaySystem> buyGamePlaySystem;
    engine::Link<LevelSystemGamePlay> levelSystemGamePlay;
    engine::Link<TicketSystem> ticketSystem;
    engine::Link<SuperPowers> superPowerSystem;
    engine::Link<engine::GameObject> plusOneButton;
    engine::Link<engine::AudioSource> ADDMoneyAD;
    engine::Link<engine::GameObject> NoInternet;
    // The line of the NoInternet panel that says why no video was shown.
    engine::Link<engine::UiText> NoInternetReason;
    engine::Link<Stoptimer> stopTimer;
    // The hint book, paid by "TurnOnMirelBook"; a scene without one pays nothing for it.
    engine::Link<FindOutSystem> findOutSystem;
    // The in-level offer panel, paid by "GetThatOffer".
    engine::Link<GenerateSpecialOffer> specialOffer;
    // The "ad_rewarded_show" analytics event with its placement; empty until analytics exist.
    engine::Setting<std::function<void(const std::string& placement)>> sendRewardedShow;
    // The "ad_interstitial_show" analytics event with its placement; empty until analytics exist.
    engine::Setting<std::function<void(const std::string& placement)>> sendInterstitialShow;
    // The request events ("ad_impression_show_max", "ad_impression"), at every banner, rewarded-video and
    // interstitial request that reaches the ad service; optional.
    engine::Setting<std::function<void()>> sendAdRequest;

    static auto links()
    {
        using T = AdsSystem;
        return engine::links(engine::optional("heartSystem", &T::heartSystem),
            engine::optional("buySystem", &T::buySystem),
            engine::optional("buyGamePlaySystem", &T::buyGamePlaySystem),
            engine::optional("levelSystemGamePlay", &T::levelSystemGamePlay),
            engine::required("ticketSystem", &T::ticketSystem),
            engine::optional("superPowerSystem", &T::superPowerSystem),
            engine::optional("plusOneButton", &T::plusOneButton),
            engine::optional("ADDMoneyAD", &T::ADDMoneyAD),
            engine::optional("NoInternet", &T::NoInternet),
            engine::optional("NoInternetReason", &T::NoInternetReason),
            engine::optional("stopTimer", &T::stopTimer),
            engine::optional("findOutSystem", &T::findOutSystem),
            engine::optional("specialOffer", &T::specialOffer),
            engine::setting("sendRewardedShow", &T::sendRewardedShow),
            engine::setting("sendInterstitialShow", &T::sendInterstitialShow),
            engine::setting("sendAdRequest", &T::sendAdRequest));
    }

    static constexpr const char* kRewardPlacement = "Reward was displayed successfully";

    void SetID(std::string id) { ID = std::move(id); }
    void StartAdWatch();
    void TheAdIsWatched();
    void OnApplovinShowBannerBtn();
    void OnApplovinShowRewardVideoBtn();
    void RewardVideoError(const std::string& error);
    // Asks for an interstitial after a level (win: after a won level), behind the interstitial gate.
    void OnApplovinShowInterstitialBtn(bool win);

    // The ads this scene asks; the run's container gives them at the first frame. Tests may set others.
    void setAds(std::shared_ptr<framework::IAds> ads) { m_ads = std::move(ads); }
    framework::IAds* ads() const { return m_ads.get(); }

    void start() override;

    // What the NoInternet panel says for an error of the ads ("-1": no video ready).
    static std::string reasonText(const std::string& error);

private:
    void granted(const char* placement);
    void rewardEarned(const std::string& id);

    std::shared_ptr<framework::IAds> m_ads;
};
