/*
 * Wraps fast_float and fmt so that both directions behave like the standard functions. Reading
 * parses into a local and then checks for infinities and zeros that the text did not spell.
 * Writing lets fmt find the shortest digits, takes them apart into a Decimal, builds the fixed and
 * the scientific form and copies the shorter one out.
 */
#include "NumberText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

namespace {

bool spellsInfinity(const char* first, const char* last)
{
    if (first != last && *first == '-')
        ++first;
    // The first letter is enough because the parser has already accepted the text, and no other
    // spelling it takes starts with an i.
    return last - first >= 3 && std::tolower(static_cast<unsigned char>(first[0])) == 'i';
}

// Whether the digits before any exponent hold something other than zeros.
bool hasNonzeroDigit(const char* first, const char* last)
{
    for (const char* c = first; c != last; ++c) {
        // Exponent digits say nothing about the value being zero: 0e5 is a true zero, while 1e-999
        // is an underflow.
        if (*c == 'e' || *c == 'E')
            break;
        if (*c >= '1' && *c <= '9')
            return true;
    }
    return false;
}

template<class T>
std::from_chars_result readNumber(const char* first, const char* last, T& value)
{
    T read {};
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc {})
        return { result.ptr, result.ec };
    // Should the parser report success with infinity for 1e999 or zero for 1e-999, both become
    // errors here, before value is assigned.
    const bool overflow = std::isinf(read) && !spellsInfinity(first, result.ptr);
    const bool underflow = read == 0 && hasNonzeroDigit(first, result.ptr);
    if (overflow || underflow)
        return { result.ptr, std::errc::result_out_of_range };
    value = read;
    return { result.ptr, std::errc {} };
}

// The shortest round-trip digits of a finite value, as fmt writes them, taken apart: the sign, the digits
// without leading or trailing zeros (empty for zero) and the power of ten of the first digit.
struct Decimal {
    bool negative { false };
    std::string digits;
    int exponent { 0 };
};

// 0.00125 has one digit before the point and three leading zeros, so the exponent is 1 - 1 - 3 =
// -3 with digits 125. For 1.5e+20 the written 20 is added, giving exponent 20 with digits 15.
template<class T>
Decimal decimalOf(T value)
{
    const std::string text = fmt::format("{}", value);
    Decimal d;
    std::string_view rest(text);
    if (!rest.empty() && rest.front() == '-') {
        d.negative = true;
        rest.remove_prefix(1);
    }
    int written = 0;
    if (const auto e = rest.find('e'); e != std::string_view::npos) {
        // std::from_chars rejects a leading '+', so it is stepped over.
        std::from_chars(rest.data() + e + 1 + (rest[e + 1] == '+' ? 1 : 0), rest.data() + rest.size(), written);
        rest = rest.substr(0, e);
    }
    const auto point = rest.find('.');
    const std::size_t whole = point == std::string_view::npos ? rest.size() : point;
    for (char c : rest) {
        if (c != '.')
            d.digits += c;
    }
    const std::size_t leading = std::min(d.digits.find_first_not_of('0'), d.digits.size());
    d.digits.erase(0, leading);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    d.exponent = written + static_cast<int>(whole) - 1 - static_cast<int>(leading);
    return d;
}

// A whole number is written with its exact digits, as printf's %f writes it: no longer than the shortest
// digits padded with zeros, and what std::to_chars writes.
std::string fixedText(const Decimal& d, double magnitude)
{
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        // The largest double has 309 digits before the point, so 320 leaves room for the
        // terminator.
        char exact[320];
        std::snprintf(exact, sizeof exact, "%.0f", magnitude);
        return exact;
    }
    if (d.exponent >= 0)
        return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." + d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    // Digits 125 with exponent -3 get two zeros after the point: 0.00125.
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

std::string scientificText(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return text + exponent;
}

template<class T>
std::to_chars_result writeNumber(char* first, char* last, T value)
{
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        const Decimal d = decimalOf(value);
        // Both forms leave out the sign, so it cannot sway the choice: 100000 becomes 1e+05, five
        // characters against six, while 10000 ties and stays fixed.
        std::string fixed = fixedText(d, std::fabs(static_cast<double>(value)));
        std::string scientific = scientificText(d);
        text = (d.negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (last - first < static_cast<std::ptrdiff_t>(text.size()))
        return { last, std::errc::value_too_large };
    // No terminator is written; the returned pointer marks the end.
    std::memcpy(first, text.data(), text.size());
    return { first + text.size(), std::errc {} };
}

}

std::from_chars_result fromChars(const char* first, const char* last, float& value)
{
    return readNumber(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value)
{
    return readNumber(first, last, value);
}

// The type is kept all the way to fmt: 0.1f writes 0.1, but widened to double first it would write
// 0.10000000149011612.
std::to_chars_result toChars(char* first, char* last, float value)
{
    return writeNumber(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, double value)
{
    return writeNumber(first, last, value);
}

}
