// AnalyticsManager: the base of every analytics backend; the gate between the hub and one SDK.
//
// A backend says which bit it owns (analyticsType), whether its SDK is ready (isInitialized) and how one
// event reaches the SDK (sendEvent); the base does the rest. An event the mask does not route here is
// ignored; while data sharing is Disabled events are dropped; while the SDK is not ready they wait in
// arrival order and go out, oldest first, when the backend calls onInitialized(). Every event sent through
// the gate is logged as "[event_<bit>] <event>".
//
// Lifecycle, in the order a scene object's would run: created() loads the analytics record, enable()
// registers with the hub (taking the hub's status), disable() unregisters. Destruction unregisters too, so
// the hub never holds a backend that is gone. A backend the container makes runs created() and enable()
// when the container initialises it and disable() when it is disposed.
#pragma once

#include "AnalyticsEvent.h"
#include "AnalyticsStatus.h"
#include "AnalyticsType.h"

#include "framework/composition/Lifecycle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class AdsAnalytics;
class AnalyticsModel;

class AnalyticsManager : public IInitializable, public IDisposable {
public:
    AnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> analyticsModel,
        std::optional<AnalyticsStatus> sendStatus = std::nullopt);
    virtual ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    virtual AnalyticsType analyticsType() const = 0;
    virtual bool isInitialized() const = 0;

    virtual void created();
    virtual void enable();
    virtual void disable();
    virtual void onShareAnalyticsDataValueSet(AnalyticsStatus status);
    void initialize() override
    {
        created();
        enable();
    }
    void dispose() override { disable(); }

    // The gate the hub calls for every event.
    void customEvent(const AnalyticsEvent& analyticsEvent, AnalyticsType type);
    // Straight to the SDK: no gate, no queue, no log.
    void customEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams);
    void sendAwaitingAnalyticsEvents();
    void logEvent(const AnalyticsEvent& analyticsEvent) const;

    AnalyticsStatus sendStatus() const { return m_sendStatus; }
    const std::vector<AnalyticsEvent>& awaitingAnalyticsEvents() const { return m_awaitingAnalyticsEvents; }

protected:
    // A backend calls this when its SDK becomes ready.
    virtual void onInitialized();
    virtual void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) = 0;

    AnalyticsModel& analyticsModel() const { return *m_analyticsModel; }

private:
    std::shared_ptr<AdsAnalytics> m_analytics;
    std::shared_ptr<AnalyticsModel> m_analyticsModel;
    AnalyticsStatus m_sendStatus;
    std::vector<AnalyticsEvent> m_awaitingAnalyticsEvents;
    bool m_registered { false };
};

}
