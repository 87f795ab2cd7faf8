/*
 * Converts the hub's variant values into the forms the SDKs accept: plain text for text maps, or
 * typed integer, double and text parameters for Firebase. Both conversions share toBackendText(),
 * so null reads the same in each, and both keep the order of the input.
 */
#include "BackendValues.h"

#include <type_traits>

namespace framework {

std::string toBackendText(const AnalyticsValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return "NULL";
    // toText is already locale-free: to_chars for numbers, Decimal's own invariant text.
    return toText(value);
}

TextParameters toTextParameters(const AnalyticsParameters* parameters)
{
    // A null pointer is a valid input and ends as an empty result.
    TextParameters out;
    if (!parameters)
        return out;
    out.reserve(parameters->size());
    for (const auto& [name, value] : *parameters)
        out.emplace_back(name, toBackendText(value));
    return out;
}

std::vector<FirebaseParameter> toFirebaseParameters(const AnalyticsParameters& parameters)
{
    std::vector<FirebaseParameter> out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        // The empty text is only a placeholder; each branch of the visit below overwrites it.
        FirebaseParameter parameter { name, std::string() };
        // A named copy of the binding: clang 14 (the fuzz build) refuses structured bindings in lambdas.
        const AnalyticsValue& held = value;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Types are compared exactly because a general integer test would also accept
                // bool. An 8-bit 7 is widened to the 64-bit integer 7, while true matches no
                // numeric branch and falls through to the text one.
                if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::int32_t>
                    || std::is_same_v<V, std::int16_t> || std::is_same_v<V, std::uint8_t>)
                    parameter.value = static_cast<std::int64_t>(v);
                else if constexpr (std::is_floating_point_v<V>)
                    parameter.value = static_cast<double>(v);
                else if constexpr (std::is_same_v<V, Decimal>)
                    parameter.value = v.toDouble();
                else
                    parameter.value = toBackendText(held);
            },
            value);
        out.push_back(std::move(parameter));
    }
    return out;
}

}
