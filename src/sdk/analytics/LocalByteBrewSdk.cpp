/*
 * Turns the SDK's calls into log entries; initialization completes within its own call, and events
 * are logged whether or not it has happened, with nothing to mark the difference.
 */
#include "sdk/analytics/LocalByteBrewSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

namespace sdk {

LocalByteBrewSdk::LocalByteBrewSdk(std::shared_ptr<AnalyticsCallLog> log)
    : m_log(std::move(log))
{
}

void LocalByteBrewSdk::initializeByteBrew()
{
    m_initialized = true;
    m_log->append("initializeByteBrew");
}

void LocalByteBrewSdk::newCustomEvent(const std::string& eventName, const framework::TextParameters& parameters)
{
    m_log->append("newCustomEvent", [&](CallFieldsWriter& fields) { fields.field("name", eventName).key("parameters").parameters(parameters); });
}

}
