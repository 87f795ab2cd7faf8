/*
 * Passes analytics events to the registered backends and remembers the latest ones. Both
 * customEvent() forms and the send() that takes a name end in the send() that takes an event,
 * which adds defaults, walks the backends and records who took it. An event can be refused only
 * while its parameters are being put together, so a refused one reaches no backend. The sharing
 * status is kept here too, so a backend that registers late is brought to it.
 */
#include "AdsAnalytics.h"

#include "AnalyticsManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldInstances.h"

#include <algorithm>
#include <cctype>

namespace framework {

namespace {

// The filler a hub starts with; it adds nothing, so defaults come only from fillers appended
// later.
AnalyticsParameters setDefaultParameters(AnalyticsParameters parameters)
{
    return parameters;
}

std::string lowerCaseName(AnalyticsType type)
{
    std::string name = toString(type);
    // tolower() is undefined for most negative values, which a plain char can hold, hence the
    // unsigned cast.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void warnIfRefused(const engine::Result<void>& sent)
{
    if (!sent.ok())
        engine::Log::warning(sent.error());
}

}

AdsAnalytics::AdsAnalytics()
{
    m_parametersFiller.emplace_back(setDefaultParameters);
}

namespace {

// The World's hub, held in its instance table.
struct HubOfWorld {
    std::shared_ptr<AdsAnalytics> hub = AdsAnalytics::makeDetached();
};

}

std::shared_ptr<AdsAnalytics> AdsAnalytics::instance(engine::World& world)
{
    return world.instances().service<HubOfWorld>().hub;
}

std::shared_ptr<AdsAnalytics> AdsAnalytics::makeDetached()
{
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AdsAnalytics>(new AdsAnalytics());
}

void AdsAnalytics::customEvent(const std::string& eventName, const AnalyticsParameters& parameters,
    AnalyticsType analyticsType, bool trackDefaultParams)
{
    warnIfRefused(send(eventName, parameters, analyticsType, trackDefaultParams));
}

void AdsAnalytics::customEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams)
{
    warnIfRefused(send(analyticsEvent, analyticsType, trackDefaultParams));
}

engine::Result<void> AdsAnalytics::send(const std::string& eventName, const AnalyticsParameters& parameters,
    AnalyticsType analyticsType, bool trackDefaultParams)
{
    AnalyticsEvent analyticsEvent(eventName);
    for (const auto& [name, value] : parameters) {
        auto added = analyticsEvent.parameters().add(name, value);
        if (!added.ok())
            return added;
    }
    return send(std::move(analyticsEvent), analyticsType, trackDefaultParams);
}

engine::Result<void> AdsAnalytics::send(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams)
{
    if (trackDefaultParams) {
        AnalyticsParameters defaults;
        for (const auto& filler : m_parametersFiller) {
            // Each filler receives what the earlier ones returned, so a later one can change or
            // drop their entries; an empty function is skipped.
            if (filler)
                defaults = filler(std::move(defaults));
        }
        for (const auto& [name, value] : defaults) {
            auto added = analyticsEvent.parameters().add(name, value);
            if (!added.ok())
                return engine::Error { "analytics event \"" + analyticsEvent.name() + "\" not sent: default " + added.error() };
        }
    }
    // A copy, so a backend that unregisters while handling the event does not disturb the walk.
    auto managers = m_managers;
    RecentAnalyticsEvent recent { analyticsEvent.name(), analyticsType, {} };
    for (AnalyticsManager* manager : managers) {
        manager->customEvent(analyticsEvent, analyticsType);
        // Asked after the backend was handed the event, so one that became ready while handling it
        // is listed without " (waiting)". An event that no backend took is still recorded, with an
        // empty list.
        if (includes(analyticsType, manager->analyticsType()) && manager->sendStatus() != AnalyticsStatus::Disabled)
            recent.backends.push_back(lowerCaseName(manager->analyticsType()) + (manager->isInitialized() ? "" : " (waiting)"));
    }
    m_recentEvents.push_back(std::move(recent));
    // The thirteenth event pushes out the oldest.
    if (m_recentEvents.size() > kRecentEvents)
        m_recentEvents.pop_front();
    return {};
}

void AdsAnalytics::registerAnalyticsManager(AnalyticsManager& manager)
{
    // A repeated registration is ignored; a second entry would hand the backend each event twice.
    if (std::find(m_managers.begin(), m_managers.end(), &manager) != m_managers.end())
        return;
    m_managers.push_back(&manager);
    if (manager.sendStatus() != m_sendStatus)
        manager.onShareAnalyticsDataValueSet(m_sendStatus);
}

void AdsAnalytics::unregisterAnalyticsManager(AnalyticsManager& manager)
{
    std::erase(m_managers, &manager);
}

void AdsAnalytics::onShareAnalyticsDataValueSet(AnalyticsStatus status)
{
    // Set before the walk, so a backend that registers during it is given the new status.
    m_sendStatus = status;
    auto managers = m_managers;
    for (AnalyticsManager* manager : managers)
        manager->onShareAnalyticsDataValueSet(status);
}

}
