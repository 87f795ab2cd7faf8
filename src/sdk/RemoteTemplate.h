// RemoteTemplate: the remote-config template the Firebase stand-in serves: parameters with a default value
// and values under conditions, and the conditions that pick a player's value.
//
//   {
//     "conditions": [
//       { "name": "half", "percent": { "seed": "cooldown_test", "from": 0, "to": 50 } },
//       { "name": "android_1_2", "platform": "android", "appVersion": ["1.2.0", "1.2.1"] }
//     ],
//     "parameters": {
//       "ad_cooldown_value_inter": {
//         "defaultValue": { "value": "60" },
//         "conditionalValues": { "half": { "value": "30" } }
//       }
//     }
//   }
//
// A condition holds when every test it names holds (at least one): "percent" puts the install in a bucket
// 0..99 by a stable hash of the seed and the installation id and holds for from <= bucket < to; "platform"
// compares the platform's name; "appVersion" is one version text or a list of them. A parameter's value is
// the one of the first condition, in the template's order, that holds and that the parameter names; else
// its default value. A value is always a text (remote config hands out texts); {"useInAppDefault": true}
// in place of a value gives the key no remote value at all. "version" (the server's bookkeeping) is ignored.
//
// Reading is all or nothing, within limits (1 MiB of text, 2,000 parameters, 500 conditions, keys of at most
// 256 characters): an error names the source, the field path and what is wrong, and nothing half-read is used.
#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct RemoteDevice {
    std::string installationId;
    std::string appVersion;
    std::string platform;
};

struct RemoteCondition {
    std::string name;
    struct Percent {
        std::string seed;
        std::int32_t from { 0 };
        std::int32_t to { 0 };
    };
    std::optional<Percent> percent;
    std::optional<std::string> platform;
    std::vector<std::string> appVersions;

    bool holdsFor(const RemoteDevice& device) const;
};

struct RemoteParameter {
    // No value: the key has no remote value (useInAppDefault).
    std::optional<std::string> defaultValue;
    std::map<std::string, std::optional<std::string>> conditionalValues;
};

class RemoteTemplate {
public:
    static constexpr std::size_t kMaxTextBytes = 1 << 20;
    static constexpr std::size_t kMaxParameters = 2000;
    static constexpr std::size_t kMaxConditions = 500;
    static constexpr std::size_t kMaxKeyLength = 256;

    // source names the file or address in the errors.
    static engine::Result<RemoteTemplate> read(std::string_view text, const std::string& source);
    // A template file's text: a regular file of at most kMaxTextBytes (engine/RegularFile.h), or an error
    // naming the file.
    static engine::Result<std::string> readFile(const std::string& file);

    // The value of every key that has one for this device.
    std::map<std::string, std::string> valuesFor(const RemoteDevice& device) const;

    const std::vector<RemoteCondition>& conditions() const { return m_conditions; }
    const std::map<std::string, RemoteParameter>& parameters() const { return m_parameters; }

private:
    std::vector<RemoteCondition> m_conditions;
    std::map<std::string, RemoteParameter> m_parameters;
};

// The install's bucket 0..99 for a percent condition: stable across runs and builds.
std::int32_t percentBucket(std::string_view seed, std::string_view installationId);

}
