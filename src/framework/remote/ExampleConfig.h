// ExampleConfig: the framework's sample of a remote-tuned configuration: one field of each common kind.
//
// It is what a new configuration copies, and what the binder's own tests bind without any ad code.
#pragma once

#include "RemoteConfig.h"

#include <cstdint>
#include <string>

namespace framework {

class ExampleConfig : public RemoteConfig {
public:
    std::vector<RemoteFieldBinding> remoteFields() override
    {
        return {
            remoteField<RemoteBoolField>(m_enabled, "value_bool"),
            remoteField<RemoteIntField>(m_value1, "value_1"),
            remoteField<RemoteStringField>(m_value2, "string_value_1"),
        };
    }

    bool m_enabled { false };
    std::int32_t m_value1 { 0 };
    std::string m_value2;
};

}
