// Remote config at start, on the main thread: reading a template and choosing this install's values
// (the shipped one, and the largest one the reader takes: 2,000 parameters under 20 conditions), and one
// binding pass over the ad configuration with its cooldown entries. Goal: 2,000 parameters read and resolved
// within one 60 Hz frame (16 ms), a binding pass within 50 us. A template near the 1 MiB limit is measured
// too: it is read once, at start, during the loading scene.
#include "sdk/RemoteTemplate.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/AdCooldownConfig.h"
#include "framework/remote/FirebaseRemoteConfigsMapper.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string shippedTemplate()
{
    std::ifstream file(std::string(COILIX_SOURCE_DIR) + "/data/remote_config.json");
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// valueLength pads each value so that the text nears the reader's 1 MiB limit.
std::string largestTemplate(std::size_t valueLength = 0)
{
    std::string text = "{\"conditions\": [";
    for (int c = 0; c < 20; ++c)
        text += std::string(c ? "," : "") + "{\"name\": \"c" + std::to_string(c) + "\", \"percent\": {\"seed\": \"s" + std::to_string(c) + "\", \"from\": 0, \"to\": 50}}";
    text += "], \"parameters\": {";
    for (int p = 0; p < 2000; ++p) {
        text += std::string(p ? "," : "") + "\"key_" + std::to_string(p) + "\": {\"defaultValue\": {\"value\": \"" + std::to_string(p)
            + std::string(valueLength, 'v') + "\"}, \"conditionalValues\": {\"c" + std::to_string(p % 20) + "\": {\"value\": \"x" + std::to_string(p) + "\"}}}";
    }
    return text + "}}";
}

void readAndResolve(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        auto read = sdk::RemoteTemplate::read(text, "bench.json");
        auto values = read->valuesFor({ "install-1", "1.0", "android" });
        benchmark::DoNotOptimize(values);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadShippedTemplate(benchmark::State& state)
{
    readAndResolve(state, shippedTemplate());
}
BENCHMARK(BM_ReadShippedTemplate)->Unit(benchmark::kMicrosecond);

void BM_ReadLargestTemplate(benchmark::State& state)
{
    readAndResolve(state, largestTemplate());
}
BENCHMARK(BM_ReadLargestTemplate)->Unit(benchmark::kMillisecond);

void BM_ReadTemplateNearOneMebibyte(benchmark::State& state)
{
    readAndResolve(state, largestTemplate(400));
}
BENCHMARK(BM_ReadTemplateNearOneMebibyte)->Unit(benchmark::kMillisecond);

struct Values : framework::IRemoteConfigValues {
    std::map<std::string, std::string> remote;
    std::map<std::string, std::string> lastGood;
    bool isRemoteReady() const override { return true; }
    std::string getConfig(const std::string& key) const override
    {
        auto it = remote.find(key);
        return it == remote.end() ? std::string {} : it->second;
    }
    std::string getDefaultConfig(const std::string& key) const override
    {
        auto it = lastGood.find(key);
        return it == lastGood.end() ? std::string {} : it->second;
    }
    void setDefaultValue(const std::string& key, const std::string& value) override { lastGood[key] = value; }
    void handleRemoteConfigIssue(const std::string&, const std::string&, const std::string&) override { }
    void noteValueSource(const std::string&, framework::RemoteValueSource) override { }
};

void BM_BindAdConfiguration(benchmark::State& state)
{
    framework::AbstractAdConfig config;
    config.m_cooldownConfigs = { std::make_shared<framework::AdCooldownConfig>("inter", framework::AdType::Inter),
        std::make_shared<framework::AdCooldownConfig>("reward", framework::AdType::Reward) };
    Values values;
    values.remote = { { "ads_inter_load_timeout", "12.5" }, { "banner_position", "Top" }, { "interstitial_reload_timeout", "9" },
        { "ad_cooldown_value_inter", "30" }, { "enable_banner_on_start", "True" } };
    framework::FirebaseRemoteConfigsMapper mapper;
    for (auto _ : state) {
        mapper.setRemoteConfigsValue(config, values);
        for (auto* held : config.heldRemoteConfigs())
            mapper.setRemoteConfigsValue(*held, values);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BindAdConfiguration)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
