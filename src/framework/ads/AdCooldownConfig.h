// AdCooldownConfig: one configured cooldown. Its length is the field remote config overrides under
// "ad_cooldown_value_<id>"; the id is also the suffix of that key.
#pragma once

#include "AbstractAdCooldownConfig.h"

#include "framework/remote/RemoteConfig.h"

#include <utility>

namespace framework {

class AdCooldownConfig : public AbstractAdCooldownConfig, public RemoteConfig {
public:
    static constexpr const char* kCooldownRemoteKey = "ad_cooldown_value";

    AdCooldownConfig() = default;
    AdCooldownConfig(std::string id, AdType adsType, float cooldownSeconds = 60)
        : m_id(std::move(id))
        , m_adsType(adsType)
        , m_cooldown(cooldownSeconds)
    {
    }

    std::string remoteFieldSuffix() const override { return m_id; }
    const std::string& id() const override { return m_id; }
    AdType adsType() const override { return m_adsType; }
    float cooldown() const override { return m_cooldown; }

    std::string remoteConfigName() const override { return "AdCooldownConfig " + m_id; }
    std::vector<RemoteFieldBinding> remoteFields() override
    {
        return { remoteField<RemoteFloatField>(m_cooldown, kCooldownRemoteKey, true) };
    }

    std::string m_id;
    AdType m_adsType { AdType::Inter };
    float m_cooldown { 60 };
};

}
