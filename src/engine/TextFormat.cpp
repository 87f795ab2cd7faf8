/*
 * Fills numbered holes in a pattern from a list of arguments. formatText scans left to right,
 * copying plain text and passing each usable hole's argument and style to formatOne, which chooses
 * a zero-padded integer, fixed decimals or plain printing. numberText stands apart and follows
 * rules of its own.
 */
#include "TextFormat.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace engine {

namespace {

// The width counts digits only, so a minus sign comes on top ("D3" of -7 is "-007").
std::string formatInteger(std::int64_t value, std::size_t width)
{
    // Negating as unsigned also works for the smallest 64-bit value, whose magnitude has no signed
    // form.
    if (value < 0)
        return "-" + fmt::format("{:0{}}", -static_cast<std::uint64_t>(value), width);
    return fmt::format("{:0{}}", value, width);
}

std::string formatFixed(double value, std::size_t decimals, std::size_t integerWidth)
{
    // The width given to fmt covers the whole text, point and sign included: "00.00" makes it 2 +
    // 3 = 5, so 3.5 prints "03.50", and -3.5 gets 6 for "-03.50".
    std::size_t width = integerWidth == 0 ? 0 : integerWidth + (decimals > 0 ? decimals + 1 : 0);
    if (value < 0 && width > 0)
        ++width;
    return fmt::format("{:0{}.{}f}", value, width, decimals);
}

bool allOf(std::string_view text, char c)
{
    return !text.empty() && text.find_first_not_of(c) == std::string_view::npos;
}

// Reads the number behind the style letter: "F1" gives 1, a bare "F" gives 2, and "Fx" gives 0.
std::size_t digitsAfter(std::string_view style)
{
    std::size_t count = 0;
    for (char c : style.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    return style.size() > 1 ? count : 2;
}

std::string formatOne(const FormatArg& arg, std::string_view style)
{
    if (const auto* text = std::get_if<std::string>(&arg))
        return *text;
    bool isFloat = std::holds_alternative<double>(arg);
    double asDouble = isFloat ? std::get<double>(arg) : static_cast<double>(std::get<std::int64_t>(arg));
    // llround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    auto asInteger = [&] { return isFloat ? static_cast<std::int64_t>(std::llround(asDouble)) : std::get<std::int64_t>(arg); };

    if (style.empty())
        return isFloat ? fmt::format("{}", asDouble) : fmt::format("{}", std::get<std::int64_t>(arg));
    char kind = style[0];
    // A bare "D" must bypass digitsAfter, whose default of 2 would pad 5 to "05".
    if (kind == 'D' || kind == 'd')
        return formatInteger(asInteger(), style.size() > 1 ? digitsAfter(style) : 0);
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n')
        return formatFixed(asDouble, digitsAfter(style), 0);
    if (allOf(style, '0'))
        return formatInteger(asInteger(), style.size());
    // The dot's position equals the number of zeros before it, hence the integer width. With no
    // zero before the dot, allOf fails and the argument prints plainly.
    if (auto dot = style.find('.'); dot != std::string_view::npos && allOf(style.substr(0, dot), '0')) {
        auto fraction = style.substr(dot + 1);
        if (fraction.empty() || allOf(fraction, '0') || allOf(fraction, '#'))
            return formatFixed(asDouble, fraction.size(), dot);
    }
    // The empty style returns early, so this recursion goes one level deep.
    return formatOne(arg, {});
}

}

std::string formatText(std::string_view pattern, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Must come before the hole check: "{{0}}" then prints "{0}" and takes no argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        auto close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        auto hole = pattern.substr(i + 1, close - i - 1);
        auto colon = hole.find(':');
        auto indexText = hole.substr(0, colon);
        std::size_t index = 0;
        bool valid = !indexText.empty();
        for (char d : indexText) {
            if (d < '0' || d > '9') {
                valid = false;
                break;
            }
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        // "{}", "{a}" and an index past the last argument are all copied with their braces.
        if (!valid || index >= args.size()) {
            out += pattern.substr(i, close - i + 1);
        } else {
            auto style = colon == std::string_view::npos ? std::string_view {} : hole.substr(colon + 1);
            out += formatOne(args[index], style);
        }
        // Lands on the closing brace; the loop's ++i steps past it.
        i = close;
    }
    return out;
}

std::string numberText(double value)
{
    char buffer[48];
    // Below 1e15 a double holds whole numbers exactly, and the digits fit the buffer easily.
    // Everything else gets %g with six significant digits, so 1234567.5 reads "1.23457e+06".
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}
