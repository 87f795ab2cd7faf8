/*
 * Pairs an event's name with a newly made parameter set and prints both as one line of text.
 */
#include "AnalyticsEvent.h"

namespace framework {

AnalyticsEvent::AnalyticsEvent(std::string name)
    : m_name(std::move(name))
    , m_parameters(std::make_shared<AnalyticsParameters>())
{
}

std::string AnalyticsEvent::toText() const
{
    std::string text = m_name + " (";
    for (const auto& [key, value] : *m_parameters)
        text += "\"" + key + "\": \"" + framework::toText(value) + "\", ";
    // Cuts the last ", "; with no parameters the same cut would take the " (" and spoil "name ()".
    if (!m_parameters->empty())
        text.resize(text.size() - 2);
    return text + ")";
}

}
