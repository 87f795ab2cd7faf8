/*
 * Simulates an ad SDK: it decides from the script whether loads and shows succeed, draws the ads
 * and sends reports to subscribers. Full-screen ads go through load(), ready() and show(), which
 * share a state per format and ad unit; banners keep a single unit and strip of their own. Slow or
 * deferred steps pass through after(), which runs them on the main loop and holds their
 * subscriptions. Placard callbacks bring control back for the reward and the close, and the close
 * empties the unit so that a new load is needed. Fill credit and the impression count are shared
 * by all formats, so the order of calls decides which ad fills and which network it names.
 */
#include "MediationSdk.h"
#include "AdPlacard.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace sdk {

using framework::MaxAdFormat;
using framework::MaxAdReport;
using framework::MaxReportInfo;

namespace {

// Rates are met exactly: each call adds the rate to a credit and succeeds when a whole one is there.
bool takeCredit(double& credit, double rate)
{
    credit += rate;
    // The part above a whole credit carries over: a rate of 0.5 gives 0.5 (no), then 1.0 (yes,
    // back to 0). The small margin absorbs rounding: 0.1 added ten times comes to just under 1 and
    // must still count.
    if (credit >= 1 - 1e-9) {
        credit -= 1;
        return true;
    }
    return false;
}

}

MediationSdk::MediationSdk(std::shared_ptr<rx::MainLoop> loop, MediationScript script)
    : m_loop(std::move(loop))
    , m_script(std::move(script))
{
}

MediationSdk::~MediationSdk()
{
    // Waiting actions capture a raw this, so their subscriptions are let go before the members
    // they use are destroyed.
    m_pending.clear();
}

rx::Subscription MediationSdk::subscribeSdkInitialized(std::function<void()> observer)
{
    return m_sdkInitialized.subscribe([observer = std::move(observer)](const rx::Unit&) { observer(); });
}

rx::Subscription MediationSdk::subscribe(MaxAdFormat format, MaxAdReport report, ReportObserver observer)
{
    // Each pair of format and report has its own subject, found by slot(), so an observer hears
    // just the pair it asked for.
    return m_reports[slot(format, report)].subscribe(std::move(observer));
}

void MediationSdk::initializeSdk()
{
    if (m_initialized)
        return;
    // The flag is set inside the deferred action, just before the report: isInitialized() stays
    // false until then, and an observer of the report already finds it true.
    after(0, [this] {
        m_initialized = true;
        engine::Log::info("Mediation stand-in initialised ({0} network(s), fill rate {1})", m_script.networkNames.size(), m_script.fillRate);
        m_sdkInitialized.onNext({});
    });
}

void MediationSdk::after(double seconds, std::function<void()> action)
{
    // Timers that fired a while ago are let go here, so a long session does not keep one per report.
    const double now = m_loop->world().time().time();
    // At time 10 this drops entries due before 9. The margin of a second keeps recent ones, such
    // as the timer whose own action is calling this method now.
    std::erase_if(m_pending, [now](const Pending& p) { return p.due < now - 1; });
    m_pending.push_back({ now + seconds, m_loop->timer(seconds, std::move(action)) });
}

void MediationSdk::report(MaxReportInfo info)
{
    m_reports[slot(info.format, info.report)].onNext(info);
}

void MediationSdk::later(double seconds, MaxReportInfo info)
{
    after(seconds, [this, info = std::move(info)] { report(info); });
}

framework::MaxAdInfo MediationSdk::nextImpression(MaxAdFormat format, const std::string& adUnitId)
{
    // Networks take turns: with two names, impressions 0, 1 and 2 get the first, the second and
    // the first again. The list must not be empty. The count goes up before the creative id is
    // made, so the first ad is "creative-1".
    const std::string& network = m_script.networkNames[m_impressions % m_script.networkNames.size()];
    ++m_impressions;
    framework::MaxAdInfo info;
    info.placement = "";
    info.revenue = m_script.revenuePerImpression;
    info.creativeIdentifier = "creative-" + std::to_string(m_impressions);
    info.networkName = network;
    info.networkPlacement = network + "-" + std::string(framework::maxAdFormatName(format));
    info.adUnitIdentifier = adUnitId;
    info.adFormat = std::string(framework::maxAdFormatName(format));
    info.revenuePrecision = "exact";
    info.waterfallInfo = "{\"name\":\"stand-in\",\"networks\":" + std::to_string(m_script.networkNames.size()) + "}";
    return info;
}

void MediationSdk::load(MaxAdFormat format, const std::string& adUnitId)
{
    ++m_loadRequests[index(format)];
    Unit& unit = m_units[{ format, adUnitId }];
    // A unit that is ready or on screen keeps its ad. The request is counted, but it takes no
    // credit and brings no report.
    if (unit.state == Unit::State::Showing || unit.state == Unit::State::Ready)
        return;
    unit.state = Unit::State::Loading;
    // A load repeated while the first still waits takes a new generation. The first timer then
    // finds 2 where it holds 1 and returns, so one report comes, a full latency after the second
    // call.
    std::uint64_t generation = ++unit.generation;
    // Decided at the call and not when the timer ends, so fills follow the order of requests. An
    // empty ad unit id fails without using up credit.
    bool filled = !adUnitId.empty() && takeCredit(m_fillCredit, m_script.fillRate);
    after(m_script.loadLatencySeconds, [this, format, adUnitId, generation, filled] {
        Unit& u = m_units[{ format, adUnitId }];
        if (u.generation != generation || u.state != Unit::State::Loading)
            return;
        MaxReportInfo info { format, MaxAdReport::Loaded, adUnitId, std::nullopt, {}, {} };
        if (filled) {
            u.state = Unit::State::Ready;
            // The impression's data is fixed at the fill; the later show, reward and close reports
            // of this ad repeat it.
            u.info = nextImpression(format, adUnitId);
            info.adInfo = u.info;
        } else {
            u.state = Unit::State::Empty;
            info.report = MaxAdReport::LoadFailed;
            info.error = { m_script.loadError, "no ad to show" };
        }
        report(info);
    });
}

bool MediationSdk::ready(MaxAdFormat format, const std::string& adUnitId) const
{
    // find() does not add an entry, so asking about an unknown unit leaves the map alone.
    auto it = m_units.find({ format, adUnitId });
    return it != m_units.end() && it->second.state == Unit::State::Ready;
}

void MediationSdk::show(MaxAdFormat format, const std::string& adUnitId)
{
    Unit& unit = m_units[{ format, adUnitId }];
    MaxReportInfo failed { format, MaxAdReport::DisplayFailed, adUnitId, std::nullopt, {}, {} };
    // A refused show changes no state, so a ready ad stays ready for a later try. When a placard
    // is up, that error wins over "not ready".
    if (unit.state != Unit::State::Ready || placardUp()) {
        failed.error = { placardUp() ? framework::MaxErrorCode::FullscreenAdAlreadyShowing : framework::MaxErrorCode::FullscreenAdNotReady,
            "not ready" };
        later(0, failed);
        return;
    }
    // Only shows that got past the check above count towards the rate. At 0.5 the first such show
    // succeeds and the second fails, which uses up its ad.
    if (takeCredit(m_failureCredit, m_script.displayFailureRate)) {
        unit.state = Unit::State::Empty;
        failed.adInfo = unit.info;
        failed.error = { m_script.displayError, "the ad could not be displayed" };
        later(0, failed);
        return;
    }
    // Set before the placard opens on the loop, so a second show of this unit in between is
    // refused and a load is ignored.
    unit.state = Unit::State::Showing;
    framework::MaxAdInfo info = unit.info;
    after(0, [this, format, adUnitId, info] {
        AdPlacard& shown = placard(format);
        double seconds = format == MaxAdFormat::Rewarded ? m_script.rewardedSeconds : m_script.interstitialCloseAfterSeconds;
        shown.autoClose = m_script.autoClose;
        // The placard object is reused, so its callbacks are replaced for every show. An
        // interstitial gets an empty one, as it pays no reward.
        shown.onCountdownEnded = format == MaxAdFormat::Rewarded ? std::function<void()>([this, adUnitId] { rewardEarned(adUnitId); })
                                                                  : std::function<void()> {};
        shown.onClosed = [this, format, adUnitId] { placardClosed(format, adUnitId); };
        shown.open(adUnitId, seconds);
        // Comes before the reports, so an observer of Displayed finds the game already held.
        holdGame(true);
        report({ format, MaxAdReport::Displayed, adUnitId, info, {}, {} });
        reportImpression(format, adUnitId, info);
    });
}

void MediationSdk::reportImpression(MaxAdFormat format, const std::string& adUnitId, const framework::MaxAdInfo& info)
{
    report({ format, MaxAdReport::RevenuePaid, adUnitId, info, {}, {} });
    report({ format, MaxAdReport::AdReviewCreativeIdGenerated, adUnitId, info, {}, "review-" + info.creativeIdentifier });
}

void MediationSdk::rewardEarned(const std::string& adUnitId)
{
    auto it = m_units.find({ MaxAdFormat::Rewarded, adUnitId });
    // Sent straight from the countdown's callback, while Hidden is queued by placardClosed(), so a
    // listener gets the reward before the close. The unit still holds the data of the ad on
    // screen.
    report({ MaxAdFormat::Rewarded, MaxAdReport::RewardReceived, adUnitId, it != m_units.end() ? std::optional(it->second.info) : std::nullopt,
        {}, {} });
}

void MediationSdk::placardClosed(MaxAdFormat format, const std::string& adUnitId)
{
    // Released first: the Hidden report is timed in game time, which stands still while the game
    // is held.
    holdGame(false);
    Unit& unit = m_units[{ format, adUnitId }];
    framework::MaxAdInfo info = unit.info;
    unit.state = Unit::State::Empty;
    // A close is a tap inside a frame; the report follows on the loop as every other one.
    later(0, { format, MaxAdReport::Hidden, adUnitId, info, {}, {} });
}

engine::GameObject& MediationSdk::root()
{
    if (engine::GameObject* existing = m_root.get())
        return *existing;
    engine::World& world = m_loop->world();
    engine::GameObject& object = world.createObject(kRootName);
    world.keepAcrossLoads(object);
    object.addComponent<engine::Canvas>().setSortOrder(kSortOrder);
    m_root = object;
    return object;
}

void MediationSdk::holdGame(bool hold)
{
    // Without this check a second hold would save the scale 0 set by the first, and the release
    // would bring back 0. With it, a game at 0.5 returns to 0.5.
    if (hold == m_holdingGame)
        return;
    m_holdingGame = hold;
    engine::World& world = m_loop->world();
    if (hold) {
        m_heldTimeScale = world.time().timeScale();
        world.time().setTimeScale(0);
    } else {
        // Restores the scale saved at the hold, overwriting a change made to it in the meantime.
        world.time().setTimeScale(m_heldTimeScale);
    }
    world.setApplicationPaused(hold);
}

AdPlacard& MediationSdk::placard(MaxAdFormat format)
{
    bool rewarded = format == MaxAdFormat::Rewarded;
    // A reference to the member itself, so the assignment below stores the new placard for the
    // next show of this kind.
    engine::Ref<AdPlacard>& held = rewarded ? m_rewarded : m_interstitial;
    if (AdPlacard* existing = held.get())
        return *existing;
    AdPlacard& made = AdPlacard::build(m_loop->world(), root(), rewarded ? AdPlacard::Kind::Rewarded : AdPlacard::Kind::Interstitial);
    held = made;
    return made;
}

bool MediationSdk::placardUp() const
{
    auto up = [](const engine::Ref<AdPlacard>& p) { return p && p->gameObject().activeSelf(); };
    return up(m_interstitial) || up(m_rewarded);
}

engine::GameObject* MediationSdk::closeControl() const
{
    // An interstitial whose countdown still runs has its close control inactive, so it gives null
    // although a placard is up.
    for (const engine::Ref<AdPlacard>* p : { &m_rewarded, &m_interstitial })
        if (AdPlacard* placard = p->get(); placard && placard->gameObject().activeSelf() && placard->closeControl()
            && placard->closeControl()->activeSelf())
            return placard->closeControl();
    return nullptr;
}

void MediationSdk::createBanner(const std::string& adUnitId, framework::MaxBannerPosition position)
{
    ++m_loadRequests[index(MaxAdFormat::Banner)];
    m_bannerUnit = adUnitId;
    m_bannerPosition = position;
    // Cleared at once, so showBanner() does nothing until this request has filled.
    m_bannerLoaded = false;
    // Draws on the same credit as full-screen loads: at a rate of 0.5, an interstitial load
    // followed by a banner leaves the fill to the banner.
    bool filled = takeCredit(m_fillCredit, m_script.fillRate);
    after(m_script.loadLatencySeconds, [this, adUnitId, filled] {
        MaxReportInfo info { MaxAdFormat::Banner, MaxAdReport::Loaded, adUnitId, std::nullopt, {}, {} };
        if (filled) {
            m_bannerLoaded = true;
            info.adInfo = nextImpression(MaxAdFormat::Banner, adUnitId);
        } else {
            info.report = MaxAdReport::LoadFailed;
            info.error = { m_script.loadError, "no banner to show" };
        }
        report(info);
    });
}

void MediationSdk::setBannerBackgroundColor(const std::string&, framework::MaxColor color)
{
    if (engine::GameObject* strip = m_banner.get())
        strip->getComponent<engine::UiImage>()->color = { color.r, color.g, color.b, color.a };
}

void MediationSdk::updateBannerPosition(const std::string& adUnitId, framework::MaxBannerPosition position)
{
    if (adUnitId != m_bannerUnit)
        return;
    // Kept even when no strip exists yet; showBanner() places the strip from this value when it
    // builds it.
    m_bannerPosition = position;
    if (engine::GameObject* strip = m_banner.get()) {
        if (auto* rect = strip->getComponent<engine::UiRect>())
            placeStrip(*rect);
    }
}

void MediationSdk::placeStrip(engine::UiRect& rect) const
{
    // Every position other than TopCenter goes to the bottom. Anchors and pivot take the same
    // edge, 1 for top and 0 for bottom, so the strip lies against it.
    const bool top = m_bannerPosition == framework::MaxBannerPosition::TopCenter;
    rect.setAnchors({ 0, top ? 1.0f : 0.0f }, { 1, top ? 1.0f : 0.0f });
    rect.pivot = { 0.5f, top ? 1.0f : 0.0f };
    rect.size = { 0, kBannerHeight };
}

void MediationSdk::showBanner(const std::string& adUnitId)
{
    // An early call is dropped and not remembered: the caller has to show the banner again after
    // its Loaded report.
    if (!m_bannerLoaded || adUnitId != m_bannerUnit)
        return;
    engine::World& world = m_loop->world();
    if (!m_banner) {
        engine::GameObject& strip = world.createObject("BannerStrip", root());
        auto& rect = strip.addComponent<engine::UiRect>();
        placeStrip(rect);
        strip.addComponent<engine::UiImage>().color = { 0.95f, 0.8f, 0.2f, 1 };
        // A stand-in has no network to name: it says what it is.
        engine::UiText& label = engine::uiText(world, "Label", strip, "Test ad - banner", 40, { 0, 0 }, { 960, kBannerHeight });
        label.color = { 0.11f, 0.12f, 0.15f, 1 };
        strip.addComponent<engine::UiButton>().addListener([this, adUnitId] {
            report({ MaxAdFormat::Banner, MaxAdReport::Clicked, adUnitId, std::nullopt, {}, {} });
        });
        m_banner = strip;
    }
    // Only a change from inactive to active counts as an impression; calling again while the strip
    // is active reports nothing.
    if (!m_banner->activeSelf()) {
        m_banner->setActive(true);
        framework::MaxAdInfo info = nextImpression(MaxAdFormat::Banner, adUnitId);
        after(0, [this, adUnitId, info] { reportImpression(MaxAdFormat::Banner, adUnitId, info); });
    }
}

void MediationSdk::hideBanner(const std::string&)
{
    // The strip and the loaded flag stay, so showBanner() can bring the banner back without
    // another createBanner().
    if (engine::GameObject* strip = m_banner.get())
        strip->setActive(false);
}

bool MediationSdk::bannerVisible() const
{
    // Looks at the parents too, so a strip under an inactive root counts as not visible.
    return m_banner && m_banner->activeInHierarchy();
}

}
