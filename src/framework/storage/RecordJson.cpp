#include "RecordJson.h"

#include "engine/JsonNesting.h"

namespace framework::detail {

std::string kindOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a fraction";
    case Json::value_t::null:
        return "null";
    default:
        return "something else";
    }
}

engine::Result<Json> parseJson(std::string_view text)
{
    // A stored text is outside input.
    constexpr int kMaximumDepth = 64;
    if (engine::jsonNestsDeeperThan(text, kMaximumDepth))
        return engine::Error { "nested deeper than 64 levels" };
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        // A parse error, or a number too large for any type (an out-of-range error, not a parse error).
        return engine::Error { error.what() };
    }
}

}
