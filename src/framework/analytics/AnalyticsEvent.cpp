#include "AnalyticsEvent.h"

#include <string_view>

namespace framework {

AnalyticsEvent::AnalyticsEvent(std::string name)
    : m_name(std::move(name))
    , m_parameters(std::make_shared<AnalyticsParameters>())
{
}

namespace {

// A push token is the address a server sends this device messages by: the log shows that one was there and how
// long it is, never the token. The event itself, which a backend is sent, keeps the whole value.
bool isSecretParameter(std::string_view key)
{
    return key.find("token") != std::string_view::npos;
}

std::string masked(const std::string& value)
{
    if (value.empty())
        return value;
    const std::size_t shown = value.size() > 16 ? 4 : 0;
    return value.substr(0, shown) + "... (" + std::to_string(value.size()) + " characters, masked)";
}

}

std::string AnalyticsEvent::toText() const
{
    std::string text = m_name + " (";
    for (const auto& [key, value] : *m_parameters)
        text += "\"" + key + "\": \"" + (isSecretParameter(key) ? masked(framework::toText(value)) : framework::toText(value)) + "\", ";
    if (!m_parameters->empty())
        text.resize(text.size() - 2);
    return text + ")";
}

}
