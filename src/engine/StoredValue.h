// StoredValue: one value of the key-value store, an integer, a float or a text, and the names of those types.
//
// Integers and floats are 32-bit, as the game's saved format has them; wider values from a file are refused by
// the reader rather than narrowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class ValueType { Int, Float, Text };

using StoredValue = std::variant<std::int32_t, float, std::string>;

ValueType typeOf(const StoredValue& value);
// "int", "float", "text": the names used in the file and on the command line.
std::string_view toString(ValueType type);
std::optional<ValueType> valueTypeFromString(std::string_view name);

struct StoreEntry {
    std::string key;
    StoredValue value;
};

}
