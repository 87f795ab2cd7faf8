/*
 * Decides for one backend whether an event goes to its SDK now, waits in memory or is dropped. The
 * hub calls the gated customEvent(); waiting events pass through that same gate again once the SDK
 * reports ready or sharing is switched on. The m_registered flag pairs a registration with one
 * removal, so repeated enable() or disable() calls do nothing.
 */
#include "AnalyticsManager.h"

#include "AdsAnalytics.h"
#include "AnalyticsModel.h"

#include "engine/Log.h"

#include <cctype>

namespace framework {

AnalyticsManager::AnalyticsManager(std::shared_ptr<AdsAnalytics> analytics,
    std::shared_ptr<AnalyticsModel> analyticsModel, std::optional<AnalyticsStatus> sendStatus)
    : m_analytics(std::move(analytics))
    , m_analyticsModel(std::move(analyticsModel))
    , m_sendStatus(sendStatus.value_or(AnalyticsStatus::Enabled))
{
}

AnalyticsManager::~AnalyticsManager()
{
    // Calls the hub directly, because a virtual disable() called from this base destructor would
    // no longer reach a derived override.
    if (m_registered)
        m_analytics->unregisterAnalyticsManager(*this);
}

void AnalyticsManager::created()
{
    m_analyticsModel->init();
}

void AnalyticsManager::enable()
{
    if (m_registered)
        return;
    m_registered = true;
    m_analytics->registerAnalyticsManager(*this);
}

void AnalyticsManager::disable()
{
    if (!m_registered)
        return;
    m_registered = false;
    m_analytics->unregisterAnalyticsManager(*this);
}

void AnalyticsManager::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    m_sendStatus = status;
    // Waiting events are discarded for good here; turning sharing back on does not restore them.
    if (status == AnalyticsStatus::Disabled)
        m_awaitingAnalyticsEvents.clear();
    else if (isInitialized())
        sendAwaitingAnalyticsEvents();
}

void AnalyticsManager::onInitialized()
{
    if (isEnabled(m_sendStatus))
        sendAwaitingAnalyticsEvents();
}

void AnalyticsManager::customEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType type)
{
    if (!includes(type, analyticsType()))
        return;
    if (m_sendStatus == AnalyticsStatus::Disabled)
        return;
    if (isEnabled(m_sendStatus) && isInitialized()) {
        sendEvent(analyticsEvent.name(), analyticsEvent.parameters());
        logEvent(analyticsEvent);
        return;
    }
    // Reached when the SDK is not ready or isEnabled() refuses a status other than Disabled. The
    // queued copy shares its parameter map, so later changes to that map reach it too.
    m_awaitingAnalyticsEvents.push_back(analyticsEvent);
}

void AnalyticsManager::customEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams)
{
    sendEvent(customEvent, customEventParams);
}

void AnalyticsManager::sendAwaitingAnalyticsEvents()
{
    // Taken out first: an event the gate queues again (the SDK went away meanwhile) must not be cleared with
    // the ones that went out.
    std::vector<AnalyticsEvent> waiting;
    waiting.swap(m_awaitingAnalyticsEvents);
    // The queue keeps no mask, so the backend's own type is passed to meet the routing check
    // again.
    for (const auto& analyticsEvent : waiting)
        customEvent(analyticsEvent, analyticsType());
}

void AnalyticsManager::logEvent(const AnalyticsEvent& analyticsEvent) const
{
    // An echo of every event sent: chatter for a developer, and not worth making the text otherwise.
    if (!engine::Log::enabled(engine::LogLevel::Debug))
        return;
    std::string bit = toString(analyticsType());
    for (char& c : bit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    engine::Log::debug("[event_" + bit + "] " + analyticsEvent.toText());
}

}
