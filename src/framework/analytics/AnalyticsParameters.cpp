/*
 * Stores parameters as a flat list of name and value pairs and turns a value into text by the type
 * it holds. Lookups scan from the front, and the constructor, add() and operator[] search before
 * they append, which keeps names unique and in insertion order.
 */
#include "AnalyticsParameters.h"

#include "engine/NumberText.h"

#include <array>
#include <charconv>

namespace framework {

namespace {

// F keeps the value's own width: 0.1f prints as "0.1", while widened to double it would need
// "0.10000000149011612".
template<class F>
std::string shortest(F value)
{
    std::array<char, 64> buffer {};
    auto [end, error] = engine::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc {})
        return std::to_string(value);
    return std::string(buffer.data(), end);
}

}

std::string toText(const AnalyticsValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The bool test must precede the integer fallback, or true would print as "1". That
            // fallback's std::int64_t holds the full std::uint32_t range.
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, Decimal>)
                return v.toText();
            else if constexpr (std::is_floating_point_v<V>)
                return shortest(v);
            else
                return std::to_string(static_cast<std::int64_t>(v));
        },
        value);
}

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries)
{
    for (const auto& entry : entries) {
        if (!contains(entry.first))
            m_entries.push_back(entry);
    }
}

engine::Result<void> AnalyticsParameters::add(std::string name, AnalyticsValue value)
{
    if (contains(name))
        return engine::Error { "the parameter \"" + name + "\" is already set" };
    m_entries.emplace_back(std::move(name), std::move(value));
    return {};
}

AnalyticsValue& AnalyticsParameters::operator[](std::string_view name)
{
    for (auto& [key, value] : m_entries) {
        if (key == name)
            return value;
    }
    // The reference points into the vector, so a later append may invalidate it.
    return m_entries.emplace_back(std::string(name), AnalyticsValue {}).second;
}

bool AnalyticsParameters::contains(std::string_view name) const
{
    return find(name) != nullptr;
}

const AnalyticsValue* AnalyticsParameters::find(std::string_view name) const
{
    for (const auto& [key, value] : m_entries) {
        if (key == name)
            return &value;
    }
    // Null means the name is missing; a parameter holding an empty value still returns a pointer.
    return nullptr;
}

}
