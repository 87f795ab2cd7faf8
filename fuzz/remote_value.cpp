// Fuzz target: the parsing rules of remote-config values (framework/remote/RemoteFields.h) on any remote text,
// and the binder writing them into a configuration.
//
// Every kind must take or refuse any text without undefined behaviour or an escaped exception. A value a kind
// takes must write back (as the binder's last good text) to a text the same kind reads as the same value, and
// a float taken is always finite. The binder on the ad configuration must leave every field at a value its
// kind would take. Built by fuzz/CMakeLists.txt: coilix_fuzz_target(remote_value), linked with framework.
#include "framework/ads/AbstractAdConfig.h"
#include "framework/remote/FirebaseRemoteConfigsMapper.h"
#include "framework/remote/RemoteFields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

template<class T, class Parse>
void roundTrip(std::string_view text, Parse parse)
{
    auto value = parse(text);
    if (!value)
        return;
    auto again = parse(framework::remoteJsonText(*value));
    if (!again || !(*again == *value))
        std::abort();
}

// Every key answers with the fuzzed text.
struct EveryKey : framework::IRemoteConfigValues {
    std::string text;
    std::map<std::string, std::string> lastGood;
    bool isRemoteReady() const override { return true; }
    std::string getConfig(const std::string&) const override { return text; }
    std::string getDefaultConfig(const std::string& key) const override
    {
        auto it = lastGood.find(key);
        return it == lastGood.end() ? std::string {} : it->second;
    }
    void setDefaultValue(const std::string& key, const std::string& value) override { lastGood[key] = value; }
    void handleRemoteConfigIssue(const std::string&, const std::string&, const std::string&) override { }
    void noteValueSource(const std::string&, framework::RemoteValueSource) override { }
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip<bool>(text, framework::parseRemoteBool);
    roundTrip<std::int32_t>(text, framework::parseRemoteInt);
    roundTrip<std::vector<std::int32_t>>(text, framework::parseRemoteIntList);
    if (auto f = framework::parseRemoteFloat(text)) {
        if (!std::isfinite(*f))
            std::abort();
        roundTrip<float>(text, framework::parseRemoteFloat);
    }
    if (auto s = framework::parseRemoteString(text); s && s->size() > text.size())
        std::abort();
    (void)framework::parseRemoteJson(text);
    const framework::EnumType banner { "BannerPosition", { { "Top", 1 }, { "Bottom", 2 } } };
    if (auto member = framework::parseRemoteEnum(text, banner); member && *member != 1 && *member != 2)
        std::abort();

    framework::AbstractAdConfig config;
    config.m_cooldownConfigs.push_back(std::make_shared<framework::AdCooldownConfig>("inter", framework::AdType::Inter));
    EveryKey values;
    values.text = std::string(text);
    framework::FirebaseRemoteConfigsMapper mapper;
    mapper.setRemoteConfigsValue(config, values);
    mapper.setRemoteConfigsValue(*config.m_cooldownConfigs[0], values);
    if (config.m_bannerPosition != framework::BannerPosition::Top && config.m_bannerPosition != framework::BannerPosition::Bottom)
        std::abort();
    if (!std::isfinite(config.m_adsInterLoadTimeout) || !std::isfinite(config.m_cooldownConfigs[0]->cooldown()))
        std::abort();
    return 0;
}
