// IRemoteConfigsMapper, IRemoteConfigValues: the binder of remote values onto a configuration object, and
// what it reads and writes while it binds (the Firebase manager: the activated values, the last good text
// per key, the issue report and each key's source).
//
// The values come as an argument rather than an injection: the manager owns its mapper, and a mapper that
// held the manager back would make a cycle.
#pragma once

#include "RemoteConfig.h"
#include "RemoteValueSource.h"

#include <string>

namespace framework {

class IRemoteConfigValues {
public:
    virtual ~IRemoteConfigValues() = default;
    virtual bool isRemoteReady() const = 0;
    // The activated text of the key; empty when remote config has none.
    virtual std::string getConfig(const std::string& key) const = 0;
    virtual std::string getDefaultConfig(const std::string& key) const = 0;
    virtual void setDefaultValue(const std::string& key, const std::string& value) = 0;
    virtual void handleRemoteConfigIssue(const std::string& parameterName, const std::string& receivedValue,
        const std::string& appliedValue)
        = 0;
    virtual void noteValueSource(const std::string& key, RemoteValueSource source) = 0;
};

class IRemoteConfigsMapper {
public:
    virtual ~IRemoteConfigsMapper() = default;
    virtual void setRemoteConfigsValue(RemoteConfig& config, IRemoteConfigValues& values) = 0;
};

}
