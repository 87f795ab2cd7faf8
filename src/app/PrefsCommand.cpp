#include "PrefsCommand.h"

#include "engine/DataPaths.h"
#include "engine/KeyValueStore.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

namespace app {

namespace {

struct Assignment {
    std::string key;
    engine::StoredValue value;
};

std::optional<engine::StoredValue> parseValue(engine::ValueType type, std::string_view text)
{
    const char* end = text.data() + text.size();
    switch (type) {
    case engine::ValueType::Int: {
        std::int32_t value = 0;
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc {} || stop != end)
            return std::nullopt;
        return engine::StoredValue(value);
    }
    case engine::ValueType::Float: {
        float value = 0;
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc {} || stop != end || !std::isfinite(value))
            return std::nullopt;
        return engine::StoredValue(value);
    }
    case engine::ValueType::Text:
        return engine::StoredValue(std::string(text));
    }
    return std::nullopt;
}

// KEY=TYPE:VALUE; the key ends at the first "=" followed by a type name and a colon, so keys may hold "=".
std::optional<Assignment> parseAssignment(std::string_view argument)
{
    for (std::size_t equals = argument.find('='); equals != std::string_view::npos; equals = argument.find('=', equals + 1)) {
        const std::string_view rest = argument.substr(equals + 1);
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto type = engine::valueTypeFromString(rest.substr(0, colon));
        if (!type)
            continue;
        auto value = parseValue(*type, rest.substr(colon + 1));
        if (!value)
            return std::nullopt;
        return Assignment { std::string(argument.substr(0, equals)), std::move(*value) };
    }
    return std::nullopt;
}

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string valueText(const engine::StoredValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return escaped(*text);
    std::array<char, 64> buffer {};
    const auto result = std::holds_alternative<float>(value)
        ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<float>(value))
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<std::int32_t>(value));
    return std::string(buffer.data(), result.ptr);
}

void apply(engine::KeyValueStore& store, const Assignment& assignment)
{
    if (const auto* integer = std::get_if<std::int32_t>(&assignment.value))
        store.setInt(assignment.key, *integer);
    else if (const auto* real = std::get_if<float>(&assignment.value))
        store.setFloat(assignment.key, *real);
    else
        store.setText(assignment.key, std::get<std::string>(assignment.value));
}

void list(const engine::KeyValueStore& store, std::ostream& out)
{
    for (const engine::StoreEntry& entry : store.entries())
        out << escaped(entry.key) << '\t' << engine::toString(engine::typeOf(entry.value)) << '\t' << valueText(entry.value) << '\n';
}

}

int runPrefsCommand(const PrefsCommandOptions& options)
{
    return runPrefsCommand(options, std::cout, std::cerr);
}

int runPrefsCommand(const PrefsCommandOptions& options, std::ostream& out, std::ostream& err)
{
    std::vector<Assignment> assignments;
    for (const std::string& argument : options.sets) {
        auto assignment = parseAssignment(argument);
        if (assignment && assignment->key.empty()) {
            err << "coilix: --prefs-set needs a key before the '=', not '" << argument << "'\n";
            return 2;
        }
        if (!assignment) {
            err << "coilix: --prefs-set needs KEY=TYPE:VALUE with TYPE int, float or text and a value of that type, not '"
                << argument << "'\n";
            return 2;
        }
        assignments.push_back(std::move(*assignment));
    }

    const auto paths = engine::DataPaths::resolve(options.dataDir);
    if (!paths)
        return 1;
    engine::KeyValueStore store(paths->prefsFile());
    const bool changes = !assignments.empty() || !options.deletes.empty();
    if (changes) {
        if (!store.isPersistent()) {
            err << "coilix: " << paths->prefsFile().string() << " cannot be used; nothing was changed\n";
            return 1;
        }
        for (const Assignment& assignment : assignments)
            apply(store, assignment);
        for (const std::string& key : options.deletes)
            store.deleteKey(key);
        if (!store.writeOut()) {
            err << "coilix: could not write " << paths->prefsFile().string() << "; nothing was changed\n";
            return 1;
        }
    }
    if (options.list || !changes)
        list(store, out);
    return 0;
}

}
