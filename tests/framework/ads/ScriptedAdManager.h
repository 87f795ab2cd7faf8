// ScriptedAdManager: an ad manager over a network that answers as the test says, and the journal both it
// and the analytics recorder write to, so a test reads events, callbacks and sends in the order they came.
#pragma once

#include "framework/ads/AbstractAdManager.h"
#include "framework/ads/AdsStateChecker.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/composition/Container.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace ads_test {

using Journal = std::vector<std::string>;

class RecordingAnalytics : public framework::IAnalytics {
public:
    explicit RecordingAnalytics(Journal& journal)
        : m_journal(journal)
    {
    }
    // Writes one line such as `send name key=value`, with parameters in the order given. A call
    // that names particular backends or declines default parameters gets a suffix, so a test
    // expecting the plain line fails if either argument changes.
    void customEvent(const std::string& eventName, const framework::AnalyticsParameters& parameters, framework::AnalyticsType type,
        bool trackDefaultParams) override
    {
        std::string line = "send " + eventName;
        // std::get throws if a parameter holds anything but a string, so these tests work only
        // with events whose values are all text.
        for (const auto& [key, value] : parameters)
            line += " " + key + "=" + std::get<std::string>(value);
        if (type != framework::AnalyticsType::Default || !trackDefaultParams)
            line += " (not the default backends)";
        m_journal.push_back(line);
    }

private:
    Journal& m_journal;
};

// Stands in for a network adapter: the public fields are the answers it gives and the requests it
// counted. The using lines make the base's event handlers callable from a test, which thereby
// plays the network's side, for example by reporting an interstitial as closed.
class ScriptedAdManager : public framework::AbstractAdManager {
public:
    ScriptedAdManager(std::shared_ptr<framework::AbstractAdConfig> config, std::shared_ptr<framework::IAnalytics> analytics,
        std::shared_ptr<framework::IAdsStateChecker> checker, std::shared_ptr<rx::MainLoop> loop, Journal& journal)
        : AbstractAdManager(std::move(config), std::move(analytics), std::move(checker), std::move(loop))
        , m_journal(journal)
    {
        // Subscribing in the constructor means that events raised during initialize() are recorded
        // too. The lambdas capture `this`, so the manager must stay at one address; AdsWorld holds
        // it through a shared_ptr.
        for (auto event : { framework::AdEvent::RewardedVideoAdShowFailed, framework::AdEvent::RewardedVideoAdRequested,
                 framework::AdEvent::RewardedVideoAdStarted, framework::AdEvent::RewardedVideoAdRewarded,
                 framework::AdEvent::RewardedVideoAdClicked, framework::AdEvent::RewardedVideoAdCanceled,
                 framework::AdEvent::RewardedVideoAdClosed, framework::AdEvent::InterstitialAdRequested,
                 framework::AdEvent::InterstitialAdClicked, framework::AdEvent::InterstitialAdClosed,
                 framework::AdEvent::InterstitialAdShowFailed, framework::AdEvent::InterstitialAdLoadFailed,
                 framework::AdEvent::BannerAdClicked, framework::AdEvent::BannerLoaded })
            m_subscriptions.push_back(subscribe(event, [this, event] { m_journal.push_back("event " + std::string(framework::adEventName(event))); }));
    }

    // Readiness doesn't change by itself: a show leaves both flags as they are, so a test that
    // wants the network to run out of ads has to set them to false.
    bool rewardedReady { true };
    bool interstitialReady { true };
    int interstitialLoads { 0 };
    int bannerLoads { 0 };
    int bannerShows { 0 };

    std::string adSystemName() const override { return "Scripted"; }
    void hideBanner() override { }

    using AbstractAdManager::bannerAdLoadedEvent;
    using AbstractAdManager::interstitialAdClosedEvent;
    using AbstractAdManager::interstitialAdLoadFailedEvent;
    using AbstractAdManager::interstitialAdReadyEvent;
    using AbstractAdManager::interstitialAdShowFailedEvent;
    using AbstractAdManager::rewardedVideoAdClosedEvent;
    using AbstractAdManager::rewardedVideoAdOpenedEvent;
    using AbstractAdManager::rewardedVideoAdRewardedEvent;
    using AbstractAdManager::rewardedVideoAdShowFailedEvent;

protected:
    // The base runs first, so whatever it sends or raises lands in the journal ahead of the
    // network's line. onShowInterstitial() below keeps the same order, and tests comparing whole
    // journals depend on it.
    void showRewardedVideo() override
    {
        AbstractAdManager::showRewardedVideo();
        m_journal.push_back("network shows video");
    }
    void onShowInterstitial() override
    {
        AbstractAdManager::onShowInterstitial();
        m_journal.push_back("network shows interstitial");
    }
    void showBanner() override { ++bannerShows; }
    // Counts the request and does nothing more. A load stays unanswered until the test calls
    // interstitialAdReadyEvent() or interstitialAdLoadFailedEvent().
    void loadInterstitial() override { ++interstitialLoads; }
    void loadBanner() override { ++bannerLoads; }
    bool isRewardedVideoReady() override { return rewardedReady; }
    bool isInterstitialReady() override { return interstitialReady; }
    // As a network adapter does at start: every ad type first waits its full cooldown.
    void onInitialize() override
    {
        clearCooldowns(framework::AdType::Inter);
        clearCooldowns(framework::AdType::Reward);
    }

private:
    Journal& m_journal;
    std::vector<rx::Subscription> m_subscriptions;
};

// A World stepped in fixed frames of a quarter second (exact in binary, so 240 frames are 60 s to the bit),
// with the manager made and initialised over the given cooldown entries.
struct AdsWorld {
    // The steps depend on each other: the cooldowns go into the config before the manager is
    // initialised over it, and the loop comes from the world before the checker and manager
    // receive it. Once the constructor returns, the manager is ready for requests.
    explicit AdsWorld(std::vector<std::shared_ptr<framework::AdCooldownConfig>> cooldowns, float frame = 0.25f)
        : runner(world, frame)
    {
        config->m_cooldownConfigs = std::move(cooldowns);
        loop = framework::borrowed(rx::MainLoop::of(world));
        checker = std::make_shared<framework::AdsStateChecker>(loop);
        manager = std::make_shared<ScriptedAdManager>(config, std::make_shared<RecordingAnalytics>(journal), checker, loop, journal);
        manager->initialize();
    }

    // The journal's callbacks: what a caller of the show operations hands over.
    framework::IAds::Action note(std::string what)
    {
        return [this, what] { journal.push_back(what); };
    }
    framework::IAds::ErrorAction noteError()
    {
        return [this](const std::string& text) { journal.push_back("onError " + text); };
    }
    // Hands over all four callbacks with distinct texts, so the journal shows which of them ran,
    // in what order and how often. Without an id the manager receives an empty optional.
    engine::Result<void> requestVideo(const std::string& placement, std::optional<std::string> id = std::nullopt)
    {
        return manager->tryShowRewardedVideo(note("onClosed"), note("onFinishedSuccess"), note("onCanceled"), noteError(), placement, std::move(id));
    }

    // Declared first and so destroyed last, because the analytics recorder and the manager write
    // to it by reference. The world likewise outlives the runner, loop, checker and manager
    // declared after it.
    Journal journal;
    engine::World world;
    engine::HeadlessRunner runner;
    std::shared_ptr<framework::AbstractAdConfig> config { std::make_shared<framework::AbstractAdConfig>() };
    std::shared_ptr<rx::MainLoop> loop;
    std::shared_ptr<framework::AdsStateChecker> checker;
    std::shared_ptr<ScriptedAdManager> manager;
};

// Shortens the cooldown lists passed to AdsWorld. A duration that is a multiple of 0.25 ends
// exactly on a default frame: 30 seconds are 120 frames.
inline std::shared_ptr<framework::AdCooldownConfig> cooldown(std::string id, framework::AdType type, float seconds)
{
    return std::make_shared<framework::AdCooldownConfig>(std::move(id), type, seconds);
}

}
