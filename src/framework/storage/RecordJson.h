// RecordJson: a described record (see TypeExtension.h) to and from the stored JSON text.
//
// Written form: one member per line, two spaces of indentation, members by declared name in declaration
// order (base fields first), members holding no value (an empty std::optional) left out, decimals always
// with a decimal point (0.0). A value type with a text form of its own (toText() and a static parse(), such as
// Decimal) is written as that text, so an exact number stays exact. Plain records carry no type names.
// Reading: the text must be one JSON object; members it lacks keep the record's defaults, members the record
// does not have are ignored, a null member counts as absent. A member of the wrong kind (text for a number,
// a fraction for an integer, a number out of range) fails the whole read with the member's path, so nothing
// half-read is ever used. readRecord<T> is the pure entry point the fuzz target drives.
#pragma once

#include "framework/utils/TypeExtension.h"

#include "engine/Result.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

using Json = nlohmann::ordered_json;

struct RecordError {
    std::string message;
    std::string path;
};

// A value kept as its own text: written with toText(), read back with T::parse(), which names what is wrong.
template<class T>
concept TextValued = requires(const T& value, std::string_view text) {
    { value.toText() } -> std::convertible_to<std::string>;
    { T::parse(text) } -> std::same_as<engine::Result<T>>;
};

namespace detail {

template<class T>
struct IsOptional : std::false_type { };
template<class T>
struct IsOptional<std::optional<T>> : std::true_type { };
template<class T>
struct IsVector : std::false_type { };
template<class T>
struct IsVector<std::vector<T>> : std::true_type { };

template<class T>
Json toJson(const T& value);

template<class T>
void writeFields(const T& record, Json& out)
{
    if constexpr (HasBase<T>)
        writeFields<typename T::Base>(record, out);
    TypeExtension::forEachOwnField<T>([&](const auto& f) {
        const auto& member = record.*(f.pointer);
        using M = std::decay_t<decltype(member)>;
        if constexpr (IsOptional<M>::value) {
            if (member)
                out[std::string(f.name)] = toJson(*member);
        } else {
            out[std::string(f.name)] = toJson(member);
        }
    });
}

template<class T>
Json toJson(const T& value)
{
    if constexpr (Described<T>) {
        Json out = Json::object();
        writeFields(value, out);
        return out;
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(toJson(item));
        return out;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (TextValued<T>) {
        return value.toText();
    } else {
        return Json(value);
    }
}

std::string kindOf(const Json& value);

template<class T>
std::optional<RecordError> fromJson(const Json& in, T& out, const std::string& path);

template<class T>
std::optional<RecordError> readFields(const Json& in, T& record, const std::string& path)
{
    if constexpr (HasBase<T>) {
        if (auto error = readFields<typename T::Base>(in, static_cast<typename T::Base&>(record), path))
            return error;
    }
    std::optional<RecordError> error;
    TypeExtension::forEachOwnField<T>([&](const auto& f) {
        if (error)
            return;
        auto found = in.find(std::string(f.name));
        if (found == in.end() || found->is_null())
            return;
        auto& member = record.*(f.pointer);
        using M = std::decay_t<decltype(member)>;
        std::string at = path.empty() ? std::string(f.name) : path + "." + std::string(f.name);
        if constexpr (IsOptional<M>::value) {
            typename M::value_type value {};
            error = fromJson(*found, value, at);
            if (!error)
                member = std::move(value);
        } else {
            M value {};
            error = fromJson(*found, value, at);
            if (!error)
                member = std::move(value);
        }
    });
    return error;
}

template<class T>
std::optional<RecordError> fromJson(const Json& in, T& out, const std::string& path)
{
    auto wrong = [&](std::string_view expected) {
        return RecordError { "expected " + std::string(expected) + ", found " + kindOf(in), path.empty() ? "the record" : path };
    };
    if constexpr (Described<T>) {
        if (!in.is_object())
            return wrong("an object");
        return readFields(in, out, path);
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array())
            return wrong("an array");
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item {};
            if (auto error = fromJson(in[i], item, path + "[" + std::to_string(i) + "]"))
                return error;
            out.push_back(std::move(item));
        }
        return std::nullopt;
    } else if constexpr (TextValued<T>) {
        if (!in.is_string())
            return wrong("a text");
        auto parsed = T::parse(in.get<std::string>());
        if (!parsed.ok())
            return RecordError { parsed.error(), path };
        out = std::move(*parsed);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean())
            return wrong("true or false");
        out = in.get<bool>();
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!in.is_number_integer())
            return wrong("an integer");
        bool fits = in.is_number_unsigned() ? in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())
                                            : in.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<I>::min())
                && in.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
        if (!fits)
            return RecordError { "integer " + in.dump() + " out of range", path };
        out = static_cast<T>(in.is_number_unsigned() ? static_cast<I>(in.get<std::uint64_t>()) : static_cast<I>(in.get<std::int64_t>()));
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number())
            return wrong("a number");
        // A value past the member's range would turn into infinity, which the next write-out cannot store.
        double value = in.get<double>();
        if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            return RecordError { "number " + in.dump() + " out of range", path };
        out = static_cast<T>(value);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string())
            return wrong("a text");
        out = in.get<std::string>();
        return std::nullopt;
    } else {
        static_assert(Described<T>, "record member of a kind the record reader does not know");
    }
}

// Parses the text as JSON; the error says where it stopped.
engine::Result<Json> parseJson(std::string_view text);

}

// A text member holding bytes that are not UTF-8 is written with U+FFFD in their place rather than fail the
// save.
template<class T>
std::string writeRecord(const T& record)
{
    return detail::toJson(record).dump(2, ' ', false, Json::error_handler_t::replace);
}

// The record in the text, or an error "<what went wrong> (at <member path>)".
template<class T>
engine::Result<T> readRecord(std::string_view text)
{
    auto parsed = detail::parseJson(text);
    if (!parsed.ok())
        return engine::Error { parsed.error() };
    T record {};
    if (auto error = detail::fromJson(*parsed, record, {}))
        return engine::Error { error->message + " (at " + error->path + ")" };
    return record;
}

}
