/*
 * Holds Firebase Analytics back until the Firebase app is ready, then configures it and lets
 * events through. Creation leads to init(), which either runs the ready steps in onInitialized()
 * or leaves one observer waiting for a readiness change. The subscription and the ran flag
 * together keep repeated init() calls from doubling that work.
 */
#include "FirebaseAnalyticsManager.h"

#include "BackendValues.h"

#include "framework/analytics/AnalyticsModel.h"

#include "engine/DateText.h"
#include "engine/Log.h"

namespace framework {

FirebaseAnalyticsManager::FirebaseAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> model, std::shared_ptr<IFirebaseAnalyticsSdk> sdk,
    std::shared_ptr<IFirebaseReadiness> firebaseManager, std::shared_ptr<ConversionData> conversationData)
    : AnalyticsManager(std::move(analytics), std::move(model))
    , m_sdk(std::move(sdk))
    , m_firebaseManager(std::move(firebaseManager))
    , m_conversationData(std::move(conversationData))
{
}

void FirebaseAnalyticsManager::created()
{
    AnalyticsManager::created();
    init();
}

void FirebaseAnalyticsManager::dispose()
{
    // The waiting observer captures this, so it is dropped first; a later readiness change then
    // cannot call into a disposed backend.
    m_initDisposable.dispose();
    AnalyticsManager::dispose();
}

void FirebaseAnalyticsManager::init()
{
    if (m_firebaseManager->isReady()) {
        if (!m_readyStepsRan)
            onInitialized();
        return;
    }
    // An active subscription means an earlier init() is already waiting.
    if (m_initDisposable.active())
        return;
    m_initDisposable = m_firebaseManager->subscribeReadyChanges([this](const bool&) {
        m_initDisposable.dispose();
        onInitialized();
    });
}

void FirebaseAnalyticsManager::onInitialized()
{
    m_readyStepsRan = true;
    // Collection and the user property are set before the base call, which releases the waiting
    // events.
    m_sdk->setAnalyticsCollectionEnabled(isEnabled(sendStatus()));
    setUserProperty();
    AnalyticsManager::onInitialized();
}

void FirebaseAnalyticsManager::setUserProperty()
{
    const std::string t = std::to_string(installSeconds());
    engine::Log::info("Set user properties, install_dttm: " + t);
    m_sdk->setUserProperty("install_dttm", t);
}

std::int64_t FirebaseAnalyticsManager::installSeconds() const
{
    const std::string& firstLaunch = analyticsModel().data().m_firstLaunch;
    auto parsed = engine::parseDateText(firstLaunch, engine::DateTimeKind::Utc);
    if (!parsed) {
        engine::Log::warning("The analytics record's \"m_firstLaunch\" cannot be read: " + parsed.error() + "; install_dttm is 0");
        return 0;
    }
    // Integer division drops the fraction: a first launch at 1970-01-01 00:01:30.9 gives 90.
    return (parsed->ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

void FirebaseAnalyticsManager::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    AnalyticsManager::onShareAnalyticsDataValueSet(status);
    // While Firebase is not ready the switch is left alone, since onInitialized() sets it from
    // sendStatus() later.
    if (m_firebaseManager->isReady())
        m_sdk->setAnalyticsCollectionEnabled(isEnabled(status));
}

void FirebaseAnalyticsManager::sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    if (!m_firebaseManager->isReady())
        return;
    m_sdk->logEvent(customEvent, toFirebaseParameters(customEventParams));
}

}
