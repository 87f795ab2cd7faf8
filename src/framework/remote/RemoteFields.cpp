/*
 * Turns the text of a remote value into a typed value, and typed values back into JSON text. Each
 * parser returns either a complete value or an Error whose wording says why the text was refused,
 * so a caller can leave its field alone on failure. The small helpers for blanks, signs and digits
 * are shared by the parsers, and the integer list goes through the JSON parser first. Nothing here
 * keeps state, so the functions can be called in any order. How strict a parser is about
 * surrounding blanks differs by kind, which matters when one is changed.
 */
#include "RemoteFields.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace framework {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's characters, so it is valid only as long as they are.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test must come first: std::equal reads as many characters from b as a has. Only
    // ASCII letters are folded; other bytes must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The invariant culture's currency sign, U+00A4, in UTF-8.
constexpr std::string_view kCurrencySign = "\xC2\xA4";

// Takes the currency sign and the blanks after it off the front, or off the back.
bool takeCurrency(std::string_view& text, bool front)
{
    // On false the view is left untouched, so the caller can try again at another position.
    if (front ? !text.starts_with(kCurrencySign) : !text.ends_with(kCurrencySign))
        return false;
    text = front ? text.substr(kCurrencySign.size()) : text.substr(0, text.size() - kCurrencySign.size());
    text = trimmed(text);
    return true;
}

// A plain decimal integer with an optional sign, in range for T.
template<class T>
engine::Result<T> parseDecimal(std::string_view text, std::string_view what)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return engine::Error { std::string("not ") + std::string(what) };
    // Accumulated as the magnitude so that the lowest value, whose magnitude T cannot hold, still parses.
    std::uint64_t magnitude = 0;
    // For a 32-bit T this is 2147483648, the magnitude of the lowest value. Testing against it
    // after every digit also keeps the 64-bit accumulator from wrapping on a very long run of
    // digits.
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
    for (char c : text) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > kLimit)
            return engine::Error { std::string("out of range for ") + std::string(what) };
    }
    // The limit itself is valid only with a minus sign: "-2147483648" parses, "2147483648" is
    // refused.
    if (!negative && magnitude == kLimit)
        return engine::Error { std::string("out of range for ") + std::string(what) };
    // Negated in 64 bits because 2147483648 does not fit in a 32-bit integer before the sign is
    // applied.
    if (negative)
        return static_cast<T>(-static_cast<std::int64_t>(magnitude));
    return static_cast<T>(magnitude);
}

}

// Accepts the two words in any letter case with blanks around them, so " TRUE " is true; "1" and
// "0" are refused.
engine::Result<bool> parseRemoteBool(std::string_view text)
{
    std::string_view word = trimmed(text);
    if (equalsIgnoringCase(word, "true"))
        return true;
    if (equalsIgnoringCase(word, "false"))
        return false;
    return engine::Error { "not True or False" };
}

// Tries member names first, then a decimal number that must equal a listed member's value. The
// text is not trimmed, so a blank around a name or number makes it refused.
engine::Result<std::int32_t> parseRemoteEnum(std::string_view text, const EnumType& type)
{
    for (const auto& [name, value] : type.members) {
        if (text == name)
            return value;
    }
    auto number = parseDecimal<std::int32_t>(text, "a 32-bit integer");
    if (!number)
        return engine::Error { "not the name of a " + type.name + " member (names are case-sensitive)" };
    for (const auto& [name, value] : type.members) {
        if (value == *number)
            return value;
    }
    return engine::Error { "no " + type.name + " member has the value " + std::to_string(*number) };
}

// Peels the decorations off from the outside in, remembering the sign, then copies the bare number
// into a plain form for the converter. "(1,234.5)" becomes "1234.5" and gives -1234.5. At most one
// currency sign and one way of marking a sign are taken; a second one stays in the text and fails
// the digit scan.
engine::Result<float> parseRemoteFloat(std::string_view text)
{
    const engine::Error notANumber { "not a number with \".\" for its decimal point" };
    std::string_view rest = trimmed(text);
    bool currency = takeCurrency(rest, true);
    bool negative = false;
    bool signed_ = false;
    bool parentheses = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        signed_ = true;
        rest = trimmed(rest.substr(1));
    } else if (!rest.empty() && rest.front() == '(') {
        parentheses = true;
        rest = trimmed(rest.substr(1));
    }
    // The currency sign may also follow the sign or the opening parenthesis, as in "-¤5".
    if (!currency)
        currency = takeCurrency(rest, true);
    if (parentheses) {
        if (rest.empty() || rest.back() != ')')
            return engine::Error { "an opening parenthesis without its closing one" };
        rest = trimmed(rest.substr(0, rest.size() - 1));
        negative = true;
    }
    if (!currency)
        currency = takeCurrency(rest, false);
    // A trailing sign counts only when nothing in front gave one, so "5-" is -5 but "-5-" is
    // refused. A currency sign may stand on either side of it, hence the second attempt below.
    if (!signed_ && !parentheses && !rest.empty() && (rest.back() == '+' || rest.back() == '-')) {
        negative = rest.back() == '-';
        rest = trimmed(rest.substr(0, rest.size() - 1));
        if (!currency)
            currency = takeCurrency(rest, false);
    }
    // What is left is the number itself: digits with "," between integer digits, a fraction, an exponent.
    std::string plain;
    std::size_t i = 0;
    std::size_t integerDigits = 0;
    // Commas are dropped without checking the group sizes: "1,2,3" reads as 123. One before the
    // first digit is refused, as in ",5".
    for (; i < rest.size() && (isDigit(rest[i]) || rest[i] == ','); ++i) {
        if (rest[i] == ',') {
            if (integerDigits == 0)
                return notANumber;
            continue;
        }
        plain += rest[i];
        ++integerDigits;
    }
    std::size_t fractionDigits = 0;
    if (i < rest.size() && rest[i] == '.') {
        plain += '.';
        for (++i; i < rest.size() && isDigit(rest[i]); ++i, ++fractionDigits)
            plain += rest[i];
    }
    if (integerDigits + fractionDigits == 0)
        return notANumber;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            plain += rest[i++];
        std::size_t exponentDigits = 0;
        for (; i < rest.size() && isDigit(rest[i]); ++i, ++exponentDigits)
            plain += rest[i];
        if (exponentDigits == 0)
            return engine::Error { "an exponent without digits" };
    }
    // Anything left over refuses the whole text, so "1.5x" does not pass as 1.5, nor does a comma
    // after the decimal point.
    if (i != rest.size())
        return notANumber;
    double value = 0;
    auto [end, error] = engine::fromChars(plain.data(), plain.data() + plain.size(), value);
    if (end != plain.data() + plain.size())
        return notANumber;
    // An exponent too small for a double reads as zero, as it would as a float.
    if (error == std::errc::result_out_of_range) {
        // The sign of the exponent tells the two cases apart: "1e-400" becomes 0, "1e400" is
        // refused.
        std::size_t e = plain.find('e');
        bool tiny = e != std::string::npos && e + 1 < plain.size() && plain[e + 1] == '-';
        if (!tiny)
            return engine::Error { "out of range for a 32-bit float" };
        value = 0;
    }
    // Checked before the cast, since converting a double beyond the float range is undefined.
    // "1e39" fits a double but stops here.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return engine::Error { "out of range for a 32-bit float" };
    auto result = static_cast<float>(value);
    return negative ? -result : result;
}

// Blanks around the number are allowed, but not separators or a fraction: "1,000" and "5.0" are
// refused.
engine::Result<std::int32_t> parseRemoteInt(std::string_view text)
{
    return parseDecimal<std::int32_t>(trimmed(text), "a 32-bit integer");
}

engine::Result<Json> parseRemoteJson(std::string_view text)
{
    if (trimmed(text).empty())
        return engine::Error { "empty" };
    auto json = detail::parseJson(text);
    if (!json)
        return engine::Error { "not JSON: " + json.error() };
    return json;
}

engine::Result<std::vector<std::int32_t>> parseRemoteIntList(std::string_view text)
{
    auto json = parseRemoteJson(text);
    if (!json)
        return engine::Error { json.error() };
    if (!json->is_array())
        return engine::Error { json->is_null() ? "null, not a list of integers" : "not a JSON array of integers" };
    std::vector<std::int32_t> list;
    list.reserve(json->size());
    for (const Json& item : *json) {
        bool inRange = (item.is_number_integer() && item.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min()
                           && item.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
            || (item.is_number_unsigned() && item.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
        // One bad item refuses the whole list. The earlier items have all been pushed, so the
        // list's size is the zero-based index of the bad one: [1, 2.5] reports item 1. An empty
        // array gives an empty list.
        if (!inRange)
            return engine::Error { "item " + std::to_string(list.size()) + " is not a 32-bit integer" };
        list.push_back(static_cast<std::int32_t>(item.get<std::int64_t>()));
    }
    return list;
}

// Strips every quote at both ends, however many, and keeps inner quotes, blanks and backslashes as
// they are. Empty text is an error, whereas text made only of quotes is a valid empty string,
// which is how a remote value can set a field to empty.
engine::Result<std::string> parseRemoteString(std::string_view text)
{
    if (text.empty())
        return engine::Error { "empty" };
    std::size_t first = text.find_first_not_of('"');
    if (first == std::string_view::npos)
        return std::string {};
    std::size_t last = text.find_last_not_of('"');
    return std::string(text.substr(first, last - first + 1));
}

std::string remoteJsonText(bool value)
{
    return value ? "true" : "false";
}

std::string remoteJsonText(std::int32_t value)
{
    return std::to_string(value);
}

std::string remoteJsonText(float value)
{
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value))
        return "null";
    std::array<char, 32> buffer {};
    auto [end, error] = engine::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), end);
    // Written as a JSON fraction, as a float is: 60 reads back as a float field's 60.0.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string remoteJsonText(const std::string& value)
{
    // The replace handler substitutes invalid UTF-8 with the replacement character; the default
    // handler would throw.
    return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string remoteJsonText(const std::vector<std::int32_t>& value)
{
    return Json(value).dump();
}

}
