/*
 * Converts analytics parameters to JSON and reads attribution JSON back into parameters. The two
 * directions are separate: toJson goes through the call record's encoding, readConversionData
 * parses outside text and refuses it with a reason.
 */
#include "sdk/analytics/AnalyticsJson.h"

#include "sdk/analytics/CallRecord.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace sdk {

// Encodes into a temporary buffer and decodes it at once, so a change to how CallFieldsWriter
// encodes a kind shows here too.
CallFields toJson(const framework::AnalyticsParameters& parameters)
{
    // One mapping of values to JSON kinds: the one the call logs write.
    std::string bytes;
    CallFieldsWriter(bytes).parameters(parameters);
    std::size_t at = 0;
    return readCallValue(bytes, at);
}

engine::Result<framework::AnalyticsParameters> readConversionData(std::string_view text)
{
    // Checked before parsing, so the work is bounded by 65,536 bytes.
    if (text.size() > kMaxConversionBytes)
        return engine::Error { "the attribution data is " + std::to_string(text.size()) + " bytes, more than "
            + std::to_string(kMaxConversionBytes) };
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return engine::Error { "the attribution data is not JSON" };
    if (!parsed.is_object())
        return engine::Error { "the attribution data is not a JSON object" };
    framework::AnalyticsParameters out;
    for (const auto& [key, value] : parsed.items()) {
        // The order of the tests counts, since is_number_integer is also true for unsigned
        // numbers. 12 parses as unsigned and becomes a 64-bit integer, -3 takes the signed branch,
        // and 9223372036854775808, one past the signed maximum, falls through to double.
        framework::AnalyticsValue converted;
        if (value.is_string())
            converted = value.get<std::string>();
        else if (value.is_boolean())
            converted = std::string(value.get<bool>() ? "true" : "false");
        else if (value.is_number_integer() && !value.is_number_unsigned())
            converted = value.get<std::int64_t>();
        else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            converted = static_cast<std::int64_t>(value.get<std::uint64_t>());
        else if (value.is_number())
            converted = value.get<double>();
        else if (value.is_null())
            converted = std::monostate {};
        else
            converted = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        out[key] = std::move(converted);
    }
    return out;
}

}
