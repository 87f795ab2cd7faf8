/*
 * Packs values into a byte string as one-character tags with their payloads, and unpacks them into
 * ordered JSON. CallFieldsWriter appends to a string it does not own, and its compound writers,
 * such as parameters() and json(), are built from the simple ones. readCallValue() walks the same
 * bytes with a cursor that moves on with every read, and calls itself for nested values. Objects
 * and arrays carry no size, only an end tag, so writer and reader must agree on each payload's
 * length.
 */
#include "sdk/analytics/CallRecord.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace sdk {

namespace {

    namespace Tag {
        // A new tag needs a case in readCallValue() that consumes its payload; the default case
        // would take it for null and leave the payload to be read as tags.
        constexpr char Key = 'k';
        constexpr char Text = 's';
        constexpr char Integer = 'i';
        constexpr char Number = 'd';
        constexpr char True = 't';
        constexpr char False = 'f';
        constexpr char Null = 'n';
        constexpr char BeginObject = '{';
        constexpr char EndObject = '}';
        constexpr char BeginArray = '[';
        constexpr char EndArray = ']';
    }

    // Copies with memcpy because a value may start at any offset, where a direct load could be
    // misaligned. The bytes are in the machine's own order, and sizeof(T) of them must remain at
    // the cursor.
    template<class T>
    T readRaw(std::string_view bytes, std::size_t& at)
    {
        T value {};
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }

}

void writeCallInteger(std::string& bytes, std::int64_t value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length goes first and there is no terminator, so the text may hold zero bytes or tag
// characters such as '}' without misleading the reader.
void writeCallText(std::string& bytes, std::string_view value)
{
    const auto size = static_cast<std::uint32_t>(value.size());
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    bytes.append(value);
}

std::int64_t readCallInteger(std::string_view bytes, std::size_t& at)
{
    return readRaw<std::int64_t>(bytes, at);
}

// The view points into the caller's bytes and is valid only as long as they are.
std::string_view readCallText(std::string_view bytes, std::size_t& at)
{
    const auto size = readRaw<std::uint32_t>(bytes, at);
    std::string_view text = bytes.substr(at, size);
    at += size;
    return text;
}

void CallFieldsWriter::raw(const void* data, std::size_t size)
{
    m_bytes.append(static_cast<const char*>(data), size);
}

// Exactly one value must follow. An object holding just key("a").boolean(true) takes 9 bytes: '{',
// 'k', a 4-byte length of 1, 'a', 't' and '}'.
CallFieldsWriter& CallFieldsWriter::key(std::string_view name)
{
    tag(Tag::Key);
    writeCallText(m_bytes, name);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::text(std::string_view value)
{
    tag(Tag::Text);
    writeCallText(m_bytes, value);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::integer(std::int64_t value)
{
    tag(Tag::Integer);
    raw(&value, sizeof value);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::number(double value)
{
    tag(Tag::Number);
    raw(&value, sizeof value);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::boolean(bool value)
{
    tag(value ? Tag::True : Tag::False);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::null()
{
    tag(Tag::Null);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::beginObject()
{
    tag(Tag::BeginObject);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::endObject()
{
    tag(Tag::EndObject);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::beginArray()
{
    tag(Tag::BeginArray);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::endArray()
{
    tag(Tag::EndArray);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::value(const framework::AnalyticsValue& value)
{
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // bool is tested before the integral branch, since it is an integral type too and
            // would otherwise be written as 1 or 0.
            if constexpr (std::is_same_v<V, std::monostate>)
                null();
            else if constexpr (std::is_same_v<V, std::string>)
                text(v);
            else if constexpr (std::is_same_v<V, bool>)
                boolean(v);
            else if constexpr (std::is_floating_point_v<V>) {
                // JSON has no infinity or NaN and the library dumps them as null, so the text
                // keeps what was given.
                if (std::isfinite(v))
                    number(static_cast<double>(v));
                else
                    text(framework::toText(value));
            } else if constexpr (std::is_integral_v<V>)
                integer(static_cast<std::int64_t>(v));
            else
                text(framework::toText(value));
        },
        value);
    return *this;
}

CallFieldsWriter& CallFieldsWriter::parameters(const framework::AnalyticsParameters& values)
{
    beginObject();
    for (const auto& [name, entry] : values)
        key(name).value(entry);
    return endObject();
}

CallFieldsWriter& CallFieldsWriter::parameters(const framework::TextParameters& values)
{
    beginObject();
    for (const auto& [name, entry] : values)
        key(name).text(entry);
    return endObject();
}

CallFieldsWriter& CallFieldsWriter::json(const CallFields& value)
{
    switch (value.type()) {
    case CallFields::value_t::object:
        beginObject();
        for (const auto& [name, member] : value.items())
            key(name).json(member);
        return endObject();
    case CallFields::value_t::array:
        beginArray();
        for (const auto& member : value)
            json(member);
        return endArray();
    case CallFields::value_t::string:
        return text(value.get_ref<const std::string&>());
    case CallFields::value_t::boolean:
        return boolean(value.get<bool>());
    case CallFields::value_t::number_integer:
        return integer(value.get<std::int64_t>());
    // The library's parser gives non-negative integers this type, so a parsed 42 comes here and is
    // written as an integer, while 9223372036854775808, one past INT64_MAX, becomes a double.
    case CallFields::value_t::number_unsigned:
        // Above the signed range only a double holds it, as JSON readers would take it anyway.
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return number(value.get<double>());
        return integer(value.get<std::int64_t>());
    case CallFields::value_t::number_float:
        return number(value.get<double>());
    default:
        return null();
    }
}

CallFields readCallValue(std::string_view bytes, std::size_t& at)
{
    const char t = bytes[at++];
    switch (t) {
    case Tag::Text: return std::string(readCallText(bytes, at));
    case Tag::Integer: return readRaw<std::int64_t>(bytes, at);
    case Tag::Number: return readRaw<double>(bytes, at);
    case Tag::True: return true;
    case Tag::False: return false;
    case Tag::BeginObject: {
        CallFields object = CallFields::object();
        // Each pass consumes a whole key and value, so the byte tested here is a tag and never
        // part of a text.
        while (bytes[at] != Tag::EndObject) {
            ++at; // the key's tag
            std::string name(readCallText(bytes, at));
            // A name written twice keeps its first place and takes the later value.
            object[std::move(name)] = readCallValue(bytes, at);
        }
        ++at;
        return object;
    }
    case Tag::BeginArray: {
        CallFields array = CallFields::array();
        while (bytes[at] != Tag::EndArray)
            array.push_back(readCallValue(bytes, at));
        ++at;
        return array;
    }
    default: return nullptr;
    }
}

}
