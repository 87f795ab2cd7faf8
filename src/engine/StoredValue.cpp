/*
 * Converts between a stored value, its ValueType and the name of that type.
 */
#include "StoredValue.h"

#include <type_traits>

namespace engine {

// typeOf() casts the variant's index straight to the enum, so reordering only one of them has to
// stop the build.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ValueType::Int), StoredValue>, std::int32_t>
    && std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ValueType::Float), StoredValue>, float>
    && std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ValueType::Text), StoredValue>, std::string>,
    "ValueType must name the alternatives of StoredValue in order");

ValueType typeOf(const StoredValue& value)
{
    return static_cast<ValueType>(value.index());
}

std::string_view toString(ValueType type)
{
    switch (type) {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::Text:
        return "text";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

std::optional<ValueType> valueTypeFromString(std::string_view name)
{
    // Comparing with toString() keeps the spelling in one place; a new type must be added to this
    // list too.
    for (ValueType type : { ValueType::Int, ValueType::Float, ValueType::Text }) {
        if (toString(type) == name)
            return type;
    }
    return std::nullopt;
}

}
