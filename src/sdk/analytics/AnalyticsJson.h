// AnalyticsJson: event parameters as the stand-ins write them into their logs, and the attribution reader.
//
// Values keep their kind: integers and floats as JSON numbers (a float that is not finite as its text),
// text as text, null as null, any other kind (a decimal) as its text.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/AnalyticsParameters.h"
#include "framework/analytics/sdk/TextParameters.h"

#include "engine/Result.h"

#include <string_view>

namespace sdk {

CallFields toJson(const framework::AnalyticsParameters& parameters);

// Attribution data as the attribution service sends it: one JSON object of at most kMaxConversionBytes.
// Text, numbers, booleans and null become parameters of those kinds (booleans as "true"/"false", whole
// numbers as 64-bit integers, others as doubles); a nested object or array is kept as its JSON text.
// Anything else is refused with the reason.
inline constexpr std::size_t kMaxConversionBytes = 64 * 1024;
engine::Result<framework::AnalyticsParameters> readConversionData(std::string_view text);

}
