// AnalyticsParameters: an event's parameters, by name, in the order they were added.
//
// Order matters because the backends and the event log list them as the sender gave them. A name appears at
// most once: adding it again is refused, so a default parameter never silently replaces a sender's value.
// A value is one of the kinds the backends know how to convert; null is an empty value. Money sums are
// Decimal, exact, printed with the places they carry.
#pragma once

#include "framework/analytics/Decimal.h"

#include "engine/Result.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

using AnalyticsValue = std::variant<std::monostate, std::int32_t, std::int64_t, std::int16_t, std::uint8_t,
    std::uint32_t, float, double, std::string, Decimal, bool>;

// The value as the event log prints it: numbers plainly (floats shortest, decimals with their places, a '.'
// whatever the locale), text as is, booleans as "True" and "False", null as nothing.
std::string toText(const AnalyticsValue& value);

class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    // For literal maps; a repeated name keeps its first value (use add() to be told).
    AnalyticsParameters(std::initializer_list<Entry> entries);

    engine::Result<void> add(std::string name, AnalyticsValue value);
    // The value under the name, added (null) when missing: for a sender building its own parameters.
    AnalyticsValue& operator[](std::string_view name);
    bool contains(std::string_view name) const;
    const AnalyticsValue* find(std::string_view name) const;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}
