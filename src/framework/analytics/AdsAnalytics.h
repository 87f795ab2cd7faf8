// AdsAnalytics: the analytics hub: the one IAnalytics of the process.
//
// It adds the default parameters (when asked) and hands every event to each registered backend in
// registration order; each backend decides by the mask whether the event is its own. The hub keeps no
// events itself. instance(world) is the World's one hub (two Worlds in one process never share events);
// the composition binds that same object, so a sender that reaches the hub through instance(world) and a
// backend injected with it meet.
//
// The hub holds backends by reference: a backend registers while enabled and unregisters when disabled or
// destroyed.
#pragma once

#include "AnalyticsStatus.h"
#include "IAnalytics.h"

#include "framework/composition/Inject.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace framework {

class AnalyticsManager;

// One event as the developer overlay lists it: its mask, and each backend that took it ("firebase"), with
// " (waiting)" when the backend holds it until its SDK is ready.
struct RecentAnalyticsEvent {
    std::string name;
    AnalyticsType mask;
    std::vector<std::string> backends;
};

// Takes the default parameters gathered so far and returns them with its own added.
using ParametersFiller = std::function<AnalyticsParameters(AnalyticsParameters)>;

class AdsAnalytics : public IAnalytics {
public:
    using Interfaces = framework::Interfaces<IAnalytics>;

    static std::shared_ptr<AdsAnalytics> instance(engine::World& world);
    // A hub of its own, for tests and tools that must not share the process-wide one.
    static std::shared_ptr<AdsAnalytics> makeDetached();

    // Any component may append or remove fillers; they run in list order.
    std::vector<ParametersFiller>& parametersFiller() { return m_parametersFiller; }
    // Both forms log a refused event as a warning; send() gives the refusal to a caller that wants it.
    void customEvent(const std::string& eventName, const AnalyticsParameters& parameters,
        AnalyticsType analyticsType, bool trackDefaultParams) override;
    void customEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType,
        bool trackDefaultParams) override;
    engine::Result<void> send(const std::string& eventName, const AnalyticsParameters& parameters,
        AnalyticsType analyticsType, bool trackDefaultParams);
    engine::Result<void> send(AnalyticsEvent analyticsEvent, AnalyticsType analyticsType, bool trackDefaultParams);

    void registerAnalyticsManager(AnalyticsManager& manager);
    void unregisterAnalyticsManager(AnalyticsManager& manager);
    // The data-sharing switch for every backend (the entry point for a consent setting).
    void onShareAnalyticsDataValueSet(AnalyticsStatus status);

    AnalyticsStatus sendStatus() const { return m_sendStatus; }
    // The last kRecentEvents events handed to the backends, oldest first.
    static constexpr std::size_t kRecentEvents = 12;
    const std::deque<RecentAnalyticsEvent>& recentEvents() const { return m_recentEvents; }
    std::size_t managerCount() const { return m_managers.size(); }

private:
    AdsAnalytics();

    std::vector<AnalyticsManager*> m_managers;
    AnalyticsStatus m_sendStatus { AnalyticsStatus::Enabled };
    std::vector<ParametersFiller> m_parametersFiller;
    std::deque<RecentAnalyticsEvent> m_recentEvents;
};

}
