/*
 * Records Firebase calls as log entries and keeps two pieces of state: whether collection is on,
 * and the last value set for each user property. The collection flag does not stop logEvent() from
 * writing; it only changes the entry.
 */
#include "sdk/analytics/LocalFirebaseAnalyticsSdk.h"

namespace sdk {

LocalFirebaseAnalyticsSdk::LocalFirebaseAnalyticsSdk(std::shared_ptr<AnalyticsCallLog> log)
    : m_log(std::move(log))
{
}

void LocalFirebaseAnalyticsSdk::setAnalyticsCollectionEnabled(bool enabled)
{
    m_collectionEnabled = enabled;
    m_log->append("setAnalyticsCollectionEnabled", { { "enabled", enabled } });
}

void LocalFirebaseAnalyticsSdk::logEvent(const std::string& name, const std::vector<framework::FirebaseParameter>& parameters)
{
    // Each parameter with its Firebase kind, so an integer sent as text shows.
    CallFields typed = CallFields::array();
    for (const auto& parameter : parameters) {
        CallFields entry = { { "name", parameter.name } };
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branch is chosen at compile time from the type the variant holds; whatever
                // is neither a 64-bit integer nor a double takes the text branch. The integer 5
                // gives "long": 5, the text "5" gives "string": "5".
                if constexpr (std::is_same_v<V, std::int64_t>)
                    entry["long"] = v;
                else if constexpr (std::is_same_v<V, double>)
                    entry["double"] = v;
                else
                    entry["string"] = v;
            },
            parameter.value);
        typed.push_back(std::move(entry));
    }
    CallFields fields = { { "name", name }, { "parameters", std::move(typed) } };
    if (!m_collectionEnabled)
        fields["collected"] = false;
    m_log->append("logEvent", std::move(fields));
}

void LocalFirebaseAnalyticsSdk::setUserProperty(const std::string& name, const std::string& property)
{
    // Setting a property again overwrites the value here, while the log shows both calls.
    m_userProperties[name] = property;
    m_log->append("setUserProperty", { { "name", name }, { "property", property } });
}

}
