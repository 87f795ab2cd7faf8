/*
 * Turns stored entries into a JSON document and back. read checks the document's outer parts, then
 * sorts its entries into two groups: those it understands become StoreEntry values, and those with
 * an unknown type or an unfit value are kept as raw JSON. apply edits both groups, and write puts
 * them back into one list, so data this code cannot interpret survives a round trip. m_skipped and
 * m_skippedKeys run in parallel: the same index means the same entry, and they must change
 * together.
 */
#include "StoreSnapshot.h"

#include "JsonNesting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "coilix-saves";
// Entries built by entryJson reach four levels at most: the document, the list, the entry and a
// hex object. Skipped entries are written back as they came and may go deeper, within this cap.
constexpr int kMaxNesting = 8;

bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The leading byte's high bits give the length of the sequence: 0xE2 shifted right by 4 is
        // 0xE, so three bytes. A stray continuation byte such as 0x82 matches nothing and gets 0.
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask drops the length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. For E2
        // 82 AC the point starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t point = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kLeast[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // C0 80, for example, decodes to 0, below the 0x80 that a two-byte form must reach.
        if (point < kLeast[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// JSON strings must be valid Unicode, so other bytes go in as an object: FF 00 becomes {"hex":
// "ff00"}. A string and an object cannot be confused, so textOf can tell which form it has.
Json textJson(std::string_view text)
{
    if (validUtf8(text))
        return std::string(text);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return Json { { "hex", hex } };
}

// Reverses textJson. Any other shape gives nullopt: an object with further members, an odd number
// of digits, or a character that is not a digit.
std::optional<std::string> textOf(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (!value.is_object() || value.size() != 1 || !value.contains("hex") || !value["hex"].is_string())
        return std::nullopt;
    const std::string& hex = value["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            // Capital letters end here too, as textJson writes lowercase.
            return -1;
        };
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// JSON has no number for NaN or the infinities, and the library would write them as null, so they
// become words that floatOf reads back. Widening a finite float to double is exact.
Json floatJson(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return static_cast<double>(value);
}

std::optional<float> floatOf(const Json& value)
{
    if (value.is_string()) {
        const std::string& word = value.get_ref<const std::string&>();
        if (word == "nan")
            return std::numeric_limits<float>::quiet_NaN();
        if (word == "inf" || word == "-inf")
            return word == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // A float was written as the double it widens to; anything past a float's range is not one of ours.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

// nullopt does not make the snapshot damaged: read then keeps the entry as it came.
std::optional<StoredValue> valueOf(std::string_view type, const Json& value)
{
    const auto known = valueTypeFromString(type);
    if (!known)
        return std::nullopt;
    switch (*known) {
    case ValueType::Int:
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            // The unsigned check is needed because get<int64_t> wraps large values:
            // 18446744073709551615 would come out as -1 and pass the range test below.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return std::nullopt;
            if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
                return StoredValue(static_cast<std::int32_t>(number));
        }
        return std::nullopt;
    case ValueType::Float:
        if (auto f = floatOf(value))
            return StoredValue(*f);
        return std::nullopt;
    case ValueType::Text:
        if (auto text = textOf(value))
            return StoredValue(std::move(*text));
        return std::nullopt;
    }
    return std::nullopt;
}

Json entryJson(const StoreEntry& entry)
{
    const ValueType type = typeOf(entry.value);
    Json value;
    if (const auto* integer = std::get_if<std::int32_t>(&entry.value))
        value = *integer;
    else if (const auto* real = std::get_if<float>(&entry.value))
        value = floatJson(*real);
    else
        value = textJson(std::get<std::string>(entry.value));
    return Json::array({ textJson(entry.key), std::string(toString(type)), std::move(value) });
}

StoreSnapshot::Refusal damaged(std::string reason)
{
    return { StoreSnapshot::Problem::Damaged, std::move(reason) };
}

}

std::variant<StoreSnapshot, StoreSnapshot::Refusal> StoreSnapshot::read(std::string_view text)
{
    // Runs on the raw text before parsing, so deeply nested input is refused before a tree is
    // built from it.
    if (jsonNestsDeeperThan(text, kMaxNesting))
        return damaged("nested deeper than a snapshot is");
    // The final false turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return damaged("not JSON");
    if (!document.is_object() || !document.contains("format") || document["format"] != kFormat)
        return damaged("not a snapshot of saves (no \"format\": \"coilix-saves\")");
    if (!document.contains("version") || !document["version"].is_number_integer() || document["version"].get<std::int64_t>() < 1)
        return damaged("no version a snapshot has");
    // Tested before the entries, so a later version that lays them out differently is reported as
    // newer, not as damaged.
    if (document["version"].get<std::int64_t>() > kVersion)
        return Refusal { Problem::Newer, "written by a later version of the game (snapshot version " + document["version"].dump() + ")" };
    if (!document.contains("entries") || !document["entries"].is_array())
        return damaged("no list of entries");
    StoreSnapshot snapshot;
    std::vector<std::string> seen;
    for (const Json& entry : document["entries"]) {
        if (!entry.is_array() || entry.size() != 3)
            return damaged("an entry that is not [key, type, value]");
        auto key = textOf(entry[0]);
        if (!key)
            return damaged("an entry whose key is not a text");
        // Copied before the key is moved away below, and for skipped entries as well, so a
        // duplicate across the two groups is also found.
        seen.push_back(*key);
        std::optional<StoredValue> value = entry[1].is_string() ? valueOf(entry[1].get_ref<const std::string&>(), entry[2]) : std::nullopt;
        if (value) {
            snapshot.m_entries.push_back({ std::move(*key), std::move(*value) });
        } else {
            snapshot.m_skippedKeys.push_back(std::move(*key));
            snapshot.m_skipped.push_back(entry);
        }
    }
    // Each key once: a snapshot written by the game never holds two values for one key.
    std::sort(seen.begin(), seen.end());
    // Sorting has put equal keys side by side, so comparing neighbours is enough.
    if (auto twice = std::adjacent_find(seen.begin(), seen.end()); twice != seen.end())
        return damaged("the key \"" + *twice + "\" twice");
    return snapshot;
}

// Changes are applied in order, so the last one for a key wins.
void StoreSnapshot::apply(const std::vector<StoreChange>& changes)
{
    for (const StoreChange& change : changes) {
        auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const StoreEntry& e) { return e.key == change.key; });
        auto skipped = std::find(m_skippedKeys.begin(), m_skippedKeys.end(), change.key);
        // Setting or deleting a key also drops its skipped form. Otherwise write would put out a
        // set key twice, which read refuses, or bring a deleted one back.
        if (skipped != m_skippedKeys.end()) {
            // The index comes from the iterator into m_skippedKeys, so this erase must come before
            // the one that invalidates it.
            m_skipped.erase(m_skipped.begin() + (skipped - m_skippedKeys.begin()));
            m_skippedKeys.erase(skipped);
        }
        // No value means delete, and deleting a key that is not there does nothing.
        if (!change.value) {
            if (entry != m_entries.end())
                m_entries.erase(entry);
        } else if (entry != m_entries.end()) {
            entry->value = *change.value;
        } else {
            m_entries.push_back({ std::string(change.key), *change.value });
        }
    }
}

std::string StoreSnapshot::write() const
{
    Json entries = Json::array();
    for (const StoreEntry& entry : m_entries)
        entries.push_back(entryJson(entry));
    // Skipped entries follow the understood ones, so the order of a snapshot that was read can
    // change.
    for (const Json& kept : m_skipped)
        entries.push_back(kept);
    const Json document { { "format", kFormat }, { "version", kVersion }, { "entries", std::move(entries) } };
    // Every text in it is valid UTF-8 (the rest went in as hexadecimal), so the strict handler never throws.
    return document.dump();
}

}
