// AnalyticsEvent: one named analytics event and its parameters.
//
// A small value: copies share one parameter map, so the hub can add default parameters once and every backend
// (and every copy still waiting in a backend's queue) sees the same event.
#pragma once

#include "AnalyticsParameters.h"

#include <memory>
#include <string>

namespace framework {

class AnalyticsEvent {
public:
    explicit AnalyticsEvent(std::string name);

    const std::string& name() const { return m_name; }
    const AnalyticsParameters& parameters() const { return *m_parameters; }
    AnalyticsParameters& parameters() { return *m_parameters; }

    // The log form: name ("key": "value", "key2": "value2"), or name () without parameters. The value of a
    // parameter named for a token (a push token) shows as "abcd... (152 characters, masked)".
    std::string toText() const;

private:
    std::string m_name;
    std::shared_ptr<AnalyticsParameters> m_parameters;
};

}
