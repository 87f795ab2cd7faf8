/*
 * Changes and lists the stored preferences from the command line. Arguments are parsed in full
 * before the store is opened, then sets are applied, deletes follow, and the result is written out
 * and, if wanted, listed. Each value travels as a typed StoredValue, whose alternative decides
 * which setter stores it and how it is printed. Messages go to err and the listing to out, so the
 * listing can be piped.
 */
#include "PrefsCommand.h"

#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/NumberText.h"
#include "engine/DataPaths.h"
#include "engine/KeyValueStore.h"

#include <algorithm>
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

// The whole text must be a value of the type: "12abc" is no int, and 2147483648 is refused because
// it does not fit 32 bits. Floats must be finite, so nan and inf are refused. Text takes anything,
// even nothing.
engine::Result<engine::StoredValue> parseValue(engine::ValueType type, std::string_view text)
{
    const char* end = text.data() + text.size();
    const engine::Error notOfType { "'" + std::string(text) + "' is not a value of type " + std::string(engine::toString(type)) };
    switch (type) {
    case engine::ValueType::Int: {
        std::int32_t value = 0;
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc {} || stop != end)
            return notOfType;
        return engine::StoredValue(value);
    }
    case engine::ValueType::Float: {
        float value = 0;
        const auto [stop, error] = engine::fromChars(text.data(), end, value);
        if (text.empty() || error != std::errc {} || stop != end || !std::isfinite(value))
            return notOfType;
        return engine::StoredValue(value);
    }
    case engine::ValueType::Text:
        return engine::StoredValue(std::string(text));
    }
    return notOfType;
}

// KEY=TYPE:VALUE; the key ends at the first "=" followed by a type name and a colon, so keys may hold "=".
// The error is the sentence the command prints.
engine::Result<Assignment> parseAssignment(std::string_view argument)
{
    const engine::Error malformed { "--prefs-set needs KEY=TYPE:VALUE with TYPE int, float or text and a value of that type, not '"
        + std::string(argument) + "'" };
    // For "a=b=int:5" the first "=" leaves "b=int" before the colon, which is no type, so the
    // search goes on; the second leaves "int", giving key "a=b" and value 5.
    for (std::size_t equals = argument.find('='); equals != std::string_view::npos; equals = argument.find('=', equals + 1)) {
        const std::string_view rest = argument.substr(equals + 1);
        const std::size_t colon = rest.find(':');
        // With no colon after this "=", there is none after a later one either, so the search can
        // end.
        if (colon == std::string_view::npos)
            return malformed;
        const auto type = engine::valueTypeFromString(rest.substr(0, colon));
        if (!type)
            continue;
        auto value = parseValue(*type, rest.substr(colon + 1));
        // The first type name found is final. A bad value after it is an error, and no later "="
        // is tried: "k=text:a=int:1" therefore sets k to the text "a=int:1".
        if (!value)
            return malformed;
        if (equals == 0)
            return engine::Error { "--prefs-set needs a key before the '=', not '" + std::string(argument) + "'" };
        return Assignment { std::string(argument.substr(0, equals)), std::move(value).value() };
    }
    return malformed;
}

// Keeps an entry on one line and its tabs as separators only. The backslash is doubled so that a
// stored backslash followed by n prints differently from a real line break.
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
        ? engine::toChars(buffer.data(), buffer.data() + buffer.size(), std::get<float>(value))
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<std::int32_t>(value));
    // to_chars writes no terminating null, so the string is built from the range up to ptr.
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

// Saves that have never started get the first-run values written over these keys at their first start. The
// command itself did what it was asked, so this is a warning, with the way round it.
void warnOfFirstStart(const engine::KeyValueStore& store, const std::vector<Assignment>& assignments, std::ostream& err)
{
    // This runs after the sets and deletes were applied, so setting this key to a nonzero int in
    // the same command silences the warning.
    if (store.getInt(keys::PlayingFirstTime) != 0)
        return;
    // This string does not hide the keys namespace in keys::PlayingFirstTime below, because a name
    // before :: is never looked up as a variable.
    std::string keys;
    for (const Assignment& assignment : assignments) {
        const auto& firstRun = FirstRunValues::Keys;
        if (std::find(firstRun.begin(), firstRun.end(), assignment.key) == firstRun.end())
            continue;
        keys += (keys.empty() ? "" : ", ") + assignment.key;
    }
    if (keys.empty())
        return;
    err << "coilix: warning: these saves have not started yet, so their first start writes the first-run values over " << keys
        << "; start the game once first, or also set " << keys::PlayingFirstTime.name << "=int:1\n";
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

// Returns 2 for a malformed argument, 1 when the data directory or the store cannot be used or
// written, and 0 otherwise.
int runPrefsCommand(const PrefsCommandOptions& options, std::ostream& out, std::ostream& err)
{
    std::vector<Assignment> assignments;
    // All assignments are read before anything is opened, so one bad argument means that none of
    // them is applied.
    for (const std::string& argument : options.sets) {
        auto assignment = parseAssignment(argument);
        if (!assignment) {
            err << "coilix: " << assignment.error() << '\n';
            return 2;
        }
        assignments.push_back(std::move(assignment).value());
    }

    const auto paths = engine::DataPaths::resolve(options.dataDir);
    if (!paths) {
        err << "coilix: " << paths.error() << '\n';
        return 1;
    }
    engine::KeyValueStore store(paths->prefsFile());
    const bool changes = !assignments.empty() || !options.deletes.empty();
    if (changes) {
        // Asked only when there is something to change; a plain listing goes on without a
        // persistent store.
        if (!store.isPersistent()) {
            err << "coilix: " << paths->prefsFile().string() << " cannot be used; nothing was changed\n";
            return 1;
        }
        // Sets come before deletes, so a key named in both ends up deleted. If a key is set twice,
        // the later value stands.
        for (const Assignment& assignment : assignments)
            apply(store, assignment);
        for (const std::string& key : options.deletes)
            store.deleteKey(key);
        if (!store.writeOut()) {
            err << "coilix: could not write " << paths->prefsFile().string() << "; nothing was changed\n";
            return 1;
        }
        warnOfFirstStart(store, assignments, err);
    }
    // With nothing to change, the command lists even if not told to. After changes, the listing
    // shows the new state.
    if (options.list || !changes)
        list(store, out);
    return 0;
}

}
