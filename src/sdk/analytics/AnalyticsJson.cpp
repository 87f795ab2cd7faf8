/*
 * Converts event parameters to JSON for the call logs, and attribution JSON into event parameters.
 * Both toJson() overloads build an ordered object, so fields stay in the order in which the
 * parameters are walked. readConversionData() checks size, syntax and outer shape in that order,
 * then converts each field by its kind. The two directions are not mirrors: a JSON boolean is read
 * as text, while a boolean parameter is written as a JSON boolean.
 */
#include "sdk/analytics/AnalyticsJson.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace sdk {

namespace {

nlohmann::ordered_json toJsonValue(const framework::AnalyticsValue& value)
{
    return std::visit(
        [&](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            // The order of the branches matters: bool is also an integral type and would be
            // written as 0 or 1 if the integer branch came first.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool>)
                return v;
            else if constexpr (std::is_floating_point_v<V>) {
                // JSON has no number for NaN or infinity, and the library would write null, losing
                // which one it was.
                if (!std::isfinite(v))
                    return framework::toText(value);
                return static_cast<double>(v);
            } else if constexpr (std::is_integral_v<V>)
                return static_cast<std::int64_t>(v);
            else
                return framework::toText(value);
        },
        value);
}

}

CallFields toJson(const framework::AnalyticsParameters& parameters)
{
    // Starting from an object makes an empty parameter list come out as {} rather than null.
    CallFields out = CallFields::object();
    for (const auto& [name, value] : parameters)
        out[name] = toJsonValue(value);
    return out;
}

CallFields toJson(const framework::TextParameters& parameters)
{
    CallFields out = CallFields::object();
    for (const auto& [name, value] : parameters)
        out[name] = value;
    return out;
}

engine::Result<framework::AnalyticsParameters> readConversionData(std::string_view text)
{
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
