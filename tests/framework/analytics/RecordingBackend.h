// RecordingBackend: an analytics backend for tests that keeps every event its "SDK" was handed.
#pragma once

#include "framework/analytics/AnalyticsManager.h"

#include <string>
#include <vector>

namespace analytics_fixture {

class RecordingBackend final : public framework::AnalyticsManager {
public:
    RecordingBackend(std::shared_ptr<framework::AdsAnalytics> hub, std::shared_ptr<framework::AnalyticsModel> model,
        framework::AnalyticsType bit, bool ready = true)
        : AnalyticsManager(std::move(hub), std::move(model))
        , m_bit(bit)
        , m_ready(ready)
    {
    }

    framework::AnalyticsType analyticsType() const override { return m_bit; }
    bool isInitialized() const override { return m_ready; }

    // The SDK reports ready.
    void becomeReady()
    {
        m_ready = true;
        onInitialized();
    }

    // Each event as "name ("key": "value", ...)", the form the log prints, but with every value whole, as the
    // backend gets it (the log masks tokens).
    std::vector<std::string> received;

protected:
    void sendEvent(const std::string& customEvent, const framework::AnalyticsParameters& customEventParams) override
    {
        std::string text = customEvent + " (";
        for (const auto& [name, value] : customEventParams)
            text += "\"" + name + "\": \"" + framework::toText(value) + "\", ";
        if (!customEventParams.empty())
            text.resize(text.size() - 2);
        received.push_back(text + ")");
    }

private:
    framework::AnalyticsType m_bit;
    bool m_ready;
};

}
