/*
 * Logs Firebase calls and keeps the two pieces of state they set, the collection switch and the
 * user properties. The switch does not stop logging; it only changes how logEvent() marks its
 * entries.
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
    // The lambda holds the arguments by reference, so it has to run before logEvent() returns.
    m_log->append("logEvent", [&](CallFieldsWriter& fields) {
        // Each parameter with its Firebase kind, so an integer sent as text shows.
        fields.field("name", name).key("parameters").beginArray();
        for (const auto& parameter : parameters) {
            fields.beginObject().field("name", parameter.name);
            // The kind is the key of the value: a level of 5 gives {"name": "level", "long": 5} as
            // an integer and {"name": "level", "string": "5"} as text.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::int64_t>)
                        fields.key("long").integer(v);
                    else if constexpr (std::is_same_v<V, double>)
                        fields.key("double").number(v);
                    else
                        fields.field("string", v);
                },
                parameter.value);
            fields.endObject();
        }
        fields.endArray();
        // Written only while collection is off, so an entry without this field was made with it
        // on.
        if (!m_collectionEnabled)
            fields.field("collected", false);
    });
}

void LocalFirebaseAnalyticsSdk::setUserProperty(const std::string& name, const std::string& property)
{
    // The map keeps the last value set for a name, while the log shows every change.
    m_userProperties[name] = property;
    m_log->append("setUserProperty", { { "name", name }, { "property", property } });
}

}
