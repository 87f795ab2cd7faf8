/*
 * Turns the text of a remote-config template into checked conditions and parameters, then works
 * out the values one device gets. Control runs from RemoteTemplate::read down through one reader
 * per JSON level; each takes the source name and the path so far, and the first error travels back
 * up unchanged. Conditions are read before parameters, because a parameter may name only a
 * condition that exists. The second half, valuesFor, reads the stored result alone: it asks
 * holdsFor about each condition and lets their order decide between conditional values.
 */
#include "sdk/RemoteTemplate.h"

#include "engine/JsonNesting.h"
#include "engine/RegularFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sdk {

namespace {

using nlohmann::json;

engine::Error fault(const std::string& source, const std::string& path, const std::string& what)
{
    return engine::Error { source + ": " + path + ": " + what };
}

// Refuses misspelt fields instead of ignoring them: with the path "conditions[0]", a field
// "platfrom" is reported as "conditions[0].platfrom". The path is empty at the top level, where
// the bare name is used so the message has no leading dot. The callers check that the JSON is an
// object first.
engine::Result<void> onlyFields(const json& object, std::initializer_list<std::string_view> known, const std::string& source, const std::string& path)
{
    // The default json type keeps its keys sorted, so of several unknown fields the first by name
    // is reported, not the first in the text.
    for (const auto& [name, value] : object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end())
            return fault(source, path.empty() ? name : path + "." + name, "unknown field");
    }
    return {};
}

// {"value": "..."} or {"useInAppDefault": true}.
engine::Result<std::optional<std::string>> readValue(const json& item, const std::string& source, const std::string& path)
{
    if (!item.is_object())
        return fault(source, path, "must be an object with \"value\" or \"useInAppDefault\"");
    if (auto known = onlyFields(item, { "value", "useInAppDefault" }, source, path); !known)
        return engine::Error { known.error() };
    auto value = item.find("value");
    auto inApp = item.find("useInAppDefault");
    if (value != item.end() && inApp != item.end())
        return fault(source, path, "has both \"value\" and \"useInAppDefault\"");
    if (inApp != item.end()) {
        if (!inApp->is_boolean() || !inApp->get<bool>())
            return fault(source, path + ".useInAppDefault", "must be true");
        // A success that holds an empty optional: the outer Result says the item was well formed,
        // the inner optional says the key gets no remote value. Callers must keep the two apart.
        return std::optional<std::string> {};
    }
    if (value == item.end())
        return fault(source, path, "has neither \"value\" nor \"useInAppDefault\"");
    if (!value->is_string())
        return fault(source, path + ".value", "must be a text (remote values are texts: write \"30\", not 30)");
    return std::optional<std::string>(value->get<std::string>());
}

engine::Result<std::int32_t> readPercentEnd(const json& percent, const char* field, const std::string& source, const std::string& path)
{
    auto it = percent.find(field);
    if (it == percent.end())
        return fault(source, path + "." + field, "is missing");
    // The type test comes first because get throws on a text or an object. 50.0 is refused too,
    // since JSON parsing makes it a float. An unsigned number too large for 64 signed bits turns
    // negative in the conversion and fails the lower bound.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 100)
        return fault(source, path + "." + field, "must be a whole number from 0 to 100");
    return static_cast<std::int32_t>(it->get<std::int64_t>());
}

engine::Result<RemoteCondition::Percent> readPercent(const json& item, const std::string& source, const std::string& path)
{
    if (!item.is_object())
        return fault(source, path, "must be an object with \"from\" and \"to\"");
    if (auto known = onlyFields(item, { "seed", "from", "to" }, source, path); !known)
        return engine::Error { known.error() };
    RemoteCondition::Percent percent;
    // The seed may be left out; it then stays empty and the bucket depends on the installation id
    // alone, so all unseeded conditions put an install in the same bucket.
    if (auto seed = item.find("seed"); seed != item.end()) {
        if (!seed->is_string())
            return fault(source, path + ".seed", "must be a text");
        percent.seed = seed->get<std::string>();
    }
    auto from = readPercentEnd(item, "from", source, path);
    if (!from)
        return engine::Error { from.error() };
    auto to = readPercentEnd(item, "to", source, path);
    if (!to)
        return engine::Error { to.error() };
    // An empty range could hold for nobody. As the upper end is exclusive, 0 to 100 covers all
    // buckets, 99 to 100 is the narrowest range at the top, and 50 to 50 is refused.
    if (*to <= *from)
        return fault(source, path, "\"to\" must be greater than \"from\"");
    percent.from = *from;
    percent.to = *to;
    return percent;
}

engine::Result<RemoteCondition> readCondition(const json& item, const std::string& source, const std::string& path)
{
    if (!item.is_object())
        return fault(source, path, "must be an object");
    if (auto known = onlyFields(item, { "name", "percent", "platform", "appVersion" }, source, path); !known)
        return engine::Error { known.error() };
    RemoteCondition condition;
    auto name = item.find("name");
    // The order of the tests matters: find may give end(), which must not be dereferenced, and
    // get<std::string> throws on any other kind of value.
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty())
        return fault(source, path + ".name", "must be a text that is not empty");
    condition.name = name->get<std::string>();
    if (auto percent = item.find("percent"); percent != item.end()) {
        auto read = readPercent(*percent, source, path + ".percent");
        if (!read)
            return engine::Error { read.error() };
        condition.percent = *read;
    }
    if (auto platform = item.find("platform"); platform != item.end()) {
        if (!platform->is_string())
            return fault(source, path + ".platform", "must be a text");
        condition.platform = platform->get<std::string>();
    }
    if (auto versions = item.find("appVersion"); versions != item.end()) {
        if (versions->is_string()) {
            // A single text is stored as a list of one, so holdsFor has just one form to search.
            condition.appVersions.push_back(versions->get<std::string>());
        } else if (versions->is_array() && !versions->empty()) {
            // An empty list does not get here but falls to the error below: holdsFor takes an
            // empty appVersions as "no version test", so accepting [] would make the condition
            // wider rather than match no version.
            for (std::size_t i = 0; i < versions->size(); ++i) {
                if (!(*versions)[i].is_string())
                    return fault(source, path + ".appVersion[" + std::to_string(i) + "]", "must be a text");
                condition.appVersions.push_back((*versions)[i].get<std::string>());
            }
        } else {
            return fault(source, path + ".appVersion", "must be a text or a list of texts");
        }
    }
    // holdsFor returns true when there is nothing to test, so a condition without tests would hold
    // for every device.
    if (!condition.percent && !condition.platform && condition.appVersions.empty())
        return fault(source, path, "names no test (\"percent\", \"platform\" or \"appVersion\")");
    return condition;
}

// Needs the complete list of conditions, as each conditional value is checked against it.
// "description" and "valueType" are accepted but not read, so they have no effect on the values.
engine::Result<RemoteParameter> readParameter(const json& item, const std::vector<RemoteCondition>& conditions,
    const std::string& source, const std::string& path)
{
    if (!item.is_object())
        return fault(source, path, "must be an object");
    if (auto known = onlyFields(item, { "defaultValue", "conditionalValues", "description", "valueType" }, source, path); !known)
        return engine::Error { known.error() };
    RemoteParameter parameter;
    // With no "defaultValue" the optional stays empty, which valuesFor treats just like
    // useInAppDefault: the key is left out unless a condition gives it a value.
    if (auto value = item.find("defaultValue"); value != item.end()) {
        auto read = readValue(*value, source, path + ".defaultValue");
        if (!read)
            return engine::Error { read.error() };
        parameter.defaultValue = *read;
    }
    if (auto values = item.find("conditionalValues"); values != item.end()) {
        if (!values->is_object())
            return fault(source, path + ".conditionalValues", "must be an object of condition names");
        for (const auto& entry : values->items()) {
            // Named copies: a structured binding cannot be captured by the lambda below (clang 14).
            const std::string name = entry.key();
            const json& value = entry.value();
            std::string where = path + ".conditionalValues." + name;
            // A copy: clang 14 cannot capture a structured binding in a lambda.
            const std::string& conditionName = name;
            // A name that matches no condition would never be looked up by valuesFor, so a typing
            // error would silently leave players on the default; it is refused here instead.
            bool known = std::any_of(conditions.begin(), conditions.end(), [&](const RemoteCondition& c) { return c.name == conditionName; });
            if (!known)
                return fault(source, where, "no condition has this name");
            auto read = readValue(value, source, where);
            if (!read)
                return engine::Error { read.error() };
            // An empty optional is stored as well, not skipped: the entry's presence lets a
            // condition take the remote value away from a key that has a default. The map sorts by
            // name, which does no harm because precedence comes from the list of conditions.
            parameter.conditionalValues[name] = *read;
        }
    }
    return parameter;
}

}

// Tests are joined by "and", and one that is not set is passed over.
bool RemoteCondition::holdsFor(const RemoteDevice& device) const
{
    if (percent) {
        // The lower end is inclusive and the upper exclusive, so 0 to 50 and 50 to 100 with the
        // same seed split the installs without overlap: bucket 49 falls in the first, bucket 50 in
        // the second.
        std::int32_t bucket = percentBucket(percent->seed, device.installationId);
        if (bucket < percent->from || bucket >= percent->to)
            return false;
    }
    // Platform and version are compared as exact texts: "Android" does not match "android", and
    // "1.2" does not match "1.2.0".
    if (platform && *platform != device.platform)
        return false;
    if (!appVersions.empty() && std::find(appVersions.begin(), appVersions.end(), device.appVersion) == appVersions.end())
        return false;
    return true;
}

// Any change to the constants, the separator or the order of the parts moves installs to other
// buckets, and so to other values in a running test. Two conditions that share a seed see the same
// bucket for an install; different seeds shuffle the installs anew.
std::int32_t percentBucket(std::string_view seed, std::string_view installationId)
{
    // FNV-1a over "<seed>.<id>": the same bucket on every run and every build, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](std::string_view part) {
        for (char c : part) {
            // Plain char is signed on some platforms; without the cast a byte above 127 would be
            // sign-extended there and give another hash. The multiplication relies on unsigned
            // overflow wrapping round.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    mix(seed);
    // The separator keeps seed "ab" with id "c" apart from seed "a" with id "bc": "ab.c" against
    // "a.bc".
    mix(".");
    mix(installationId);
    return static_cast<std::int32_t>(hash % 100);
}

engine::Result<std::string> RemoteTemplate::readFile(const std::string& file)
{
    engine::Result<std::string> text = engine::readRegularFile(file, kMaxTextBytes, "a remote-config template");
    if (!text)
        return engine::Error { file + ": " + text.error() };
    return text;
}

engine::Result<RemoteTemplate> RemoteTemplate::read(std::string_view text, const std::string& source)
{
    // Repeated here although readFile has the same limit, because the text may come from a caller
    // that did not use readFile. The limits in this method's messages are written out by hand and
    // must change together with the constants.
    if (text.size() > kMaxTextBytes)
        return engine::Error { source + ": larger than 1 MiB" };
    constexpr int kMaximumDepth = 32;
    // Measured on the raw text, so a document that is too deep is refused before a JSON tree is
    // built from it.
    if (engine::jsonNestsDeeperThan(text, kMaximumDepth))
        return engine::Error { source + ": nested deeper than 32 levels" };
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return engine::Error { source + ": not JSON" };
    if (!document.is_object())
        return engine::Error { source + ": must be one JSON object with \"parameters\"" };
    if (auto known = onlyFields(document, { "conditions", "parameters", "version" }, source, ""); !known)
        return engine::Error { known.error() };
    RemoteTemplate result;
    if (auto conditions = document.find("conditions"); conditions != document.end()) {
        if (!conditions->is_array())
            return fault(source, "conditions", "must be a list");
        if (conditions->size() > kMaxConditions)
            return fault(source, "conditions", "more than 500 conditions");
        for (std::size_t i = 0; i < conditions->size(); ++i) {
            std::string path = "conditions[" + std::to_string(i) + "]";
            auto condition = readCondition((*conditions)[i], source, path);
            if (!condition)
                return engine::Error { condition.error() };
            // Conditional values refer to conditions by name alone, so two of the same name could
            // not be told apart. Comparing each with all earlier ones costs at most 124,750
            // comparisons for 500 conditions.
            for (const RemoteCondition& earlier : result.m_conditions) {
                if (earlier.name == condition->name)
                    return fault(source, path + ".name", "\"" + condition->name + "\" is named twice");
            }
            result.m_conditions.push_back(std::move(*condition));
        }
    }
    // Unlike "conditions", this field is required, though an empty object is accepted and gives a
    // template without values.
    auto parameters = document.find("parameters");
    if (parameters == document.end())
        return fault(source, "parameters", "is missing");
    if (!parameters->is_object())
        return fault(source, "parameters", "must be an object of keys");
    if (parameters->size() > kMaxParameters)
        return fault(source, "parameters", "more than 2,000 parameters");
    for (const auto& [key, item] : parameters->items()) {
        if (key.empty() || key.size() > kMaxKeyLength)
            return fault(source, "parameters", "a key must have 1 to 256 characters");
        auto parameter = readParameter(item, result.m_conditions, source, "parameters." + key);
        if (!parameter)
            return engine::Error { parameter.error() };
        result.m_parameters.emplace(key, std::move(*parameter));
    }
    return result;
}

std::map<std::string, std::string> RemoteTemplate::valuesFor(const RemoteDevice& device) const
{
    // Each condition is tested once per call, not once per parameter. The pointers keep the
    // template's order, which is the precedence, and point into m_conditions, so they serve only
    // within this call.
    std::vector<const RemoteCondition*> holding;
    for (const RemoteCondition& condition : m_conditions) {
        if (condition.holdsFor(device))
            holding.push_back(&condition);
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, parameter] : m_parameters) {
        // Points at the optional rather than the text, so "no value" can win like any other
        // choice. If conditions A and B both hold, in that order, a parameter naming both takes
        // A's value and one naming only B takes B's.
        const std::optional<std::string>* chosen = &parameter.defaultValue;
        for (const RemoteCondition* condition : holding) {
            if (auto it = parameter.conditionalValues.find(condition->name); it != parameter.conditionalValues.end()) {
                chosen = &it->second;
                break;
            }
        }
        // Tests the chosen optional, not the pointer, which is never null. A key whose choice is
        // empty is left out of the map, so the caller can tell it from a key with an empty text.
        if (*chosen)
            values.emplace(key, **chosen);
    }
    return values;
}

}
