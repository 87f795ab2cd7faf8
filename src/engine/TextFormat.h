// TextFormat: composite formatting of fixed texts with numbered holes.
//
// The game's texts are written as "{0}", "{1:00}", "{0:D2}", "{0:0.00}" or "{0:F1}": the hole names the
// argument by position and may carry a numeric pattern. Supported patterns: "D<n>" and "0…0" (zero-padded
// integers; a float is rounded first), "F<n>" and "N<n>" (fixed decimals), "0.0…" (fixed decimals with a
// zero-padded integer part). A pattern it does not know prints the argument plainly; a hole whose argument is
// missing stays in the text as written, so a wrong text is visible rather than thrown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

using FormatArg = std::variant<std::int64_t, double, std::string>;

std::string formatText(std::string_view pattern, const std::vector<FormatArg>& args);

// A number as a warning or a range shows it: a whole number without an exponent ("2147483647", "-1"), another
// in the shortest form ("3.4e+38", "nan").
std::string numberText(double value);

template<class T>
FormatArg toFormatArg(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return std::string(value ? "True" : "False");
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<std::int64_t>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else
        return std::string(std::string_view(value));
}

template<class... Args>
std::string format(std::string_view pattern, const Args&... args)
{
    return formatText(pattern, std::vector<FormatArg> { toFormatArg(args)... });
}

}
