// The binder on real configuration objects: remote texts written into their fields, refused texts falling
// back to the last good text with the issue reported and a warning naming key, text and reason, the suffix
// of each cooldown entry, and nothing touched while remote config is not ready.
#include "framework/remote/FirebaseRemoteConfigsMapper.h"
#include "framework/remote/ExampleConfig.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/AdCooldownConfig.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace framework;

namespace {

// Remote values as a table of activated texts; everything else as the Firebase manager keeps it.
struct RemoteTable : IRemoteConfigValues {
    // A test sets this to false to act as a remote config that has not been fetched yet.
    bool ready { true };
    std::map<std::string, std::string> remote;
    // Filled through setDefaultValue, so it shows which received texts were accepted.
    std::map<std::string, std::string> lastGood;
    // A key is present only once its source was noted; a missing key means that the field still
    // has its default.
    std::map<std::string, RemoteValueSource> sources;
    // One entry for each report, in the order key, received text, applied text.
    std::vector<std::vector<std::string>> issues;

    bool isRemoteReady() const override { return ready; }
    // An unknown key gives empty text, the same answer as a key whose value is empty.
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
    void handleRemoteConfigIssue(const std::string& parameterName, const std::string& receivedValue, const std::string& appliedValue) override
    {
        issues.push_back({ parameterName, receivedValue, appliedValue });
    }
    void noteValueSource(const std::string& key, RemoteValueSource source) override { sources[key] = source; }
};

// The log, the table and the mapper are new for each test, so accepted texts do not carry over
// from one test to the next.
struct MapperTest : ::testing::Test {
    engine::CapturingLog log;
    RemoteTable values;
    FirebaseRemoteConfigsMapper mapper;
};

}

TEST_F(MapperTest, EveryKindOfTheAdConfigurationTakesItsRemoteText)
{
    AbstractAdConfig config;
    // The texts show what each kind accepts: booleans in differing case, a comma as thousands
    // separator in a float ("1,200" is 1200, not 1.2), and an enum by the name of its member.
    values.remote = {
        { "reset_inters_cooldown_after_reward_video", "False" },
        { "ads_inter_load_timeout", "12.5" },
        { "ads_banner_load_timeout", "1,200" },
        { "enabled_inter_needed_event", "true" },
        { "interstitial_reload_timeout", "9" },
        { "interstitial_reload_max_attempts", "3" },
        { "enable_banner_on_start", "TRUE" },
        { "banner_position", "Top" },
    };
    mapper.setRemoteConfigsValue(config, values);
    EXPECT_FALSE(config.m_resetIntersAfterRewardVideo);
    EXPECT_EQ(config.m_adsInterLoadTimeout, 12.5f);
    EXPECT_EQ(config.m_adsBannerLoadTimeout, 1200.0f);
    EXPECT_TRUE(config.m_enabledInterNeededEvent);
    EXPECT_EQ(config.m_interstitialReloadTimeoutSec, 9);
    EXPECT_EQ(config.m_interstitialReloadMaxAttempts, 3);
    EXPECT_TRUE(config.m_enableBannerOnStart);
    EXPECT_EQ(config.m_bannerPosition, BannerPosition::Top);
    for (const auto& [key, text] : values.remote) {
        // A key that was never stored would be created here with empty text, so the comparison
        // fails in that case as well.
        EXPECT_EQ(values.lastGood[key], text) << key << ": the received text is the last good one";
        EXPECT_EQ(values.sources[key], RemoteValueSource::Remote) << key;
    }
    EXPECT_TRUE(values.issues.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

TEST_F(MapperTest, ARefusedTextFallsBackToTheLastGoodOneAndIsReported)
{
    ExampleConfig config;
    // This first pass is accepted and leaves "7" as the last good text, which the refusal below
    // depends on.
    values.remote = { { "value_1", "7" } };
    mapper.setRemoteConfigsValue(config, values);
    // Stops the test here, since without an applied 7 the fallback below would prove nothing.
    ASSERT_EQ(config.m_value1, 7);

    values.remote = { { "value_1", "seven" } };
    mapper.setRemoteConfigsValue(config, values);
    EXPECT_EQ(config.m_value1, 7);
    // The refused text must not replace the good one, or the next refusal would have nothing
    // usable to fall back to.
    EXPECT_EQ(values.lastGood["value_1"], "7");
    EXPECT_EQ(values.sources["value_1"], RemoteValueSource::FallBack);
    ASSERT_EQ(values.issues.size(), 1u);
    // The third text is the one applied in place of the refused one.
    EXPECT_EQ(values.issues[0], (std::vector<std::string> { "value_1", "seven", "7" }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "Remote value \"value_1\" = \"seven\" refused (not a 32-bit integer); the last good value 7 is used"));
}

TEST_F(MapperTest, WithoutALastGoodTextARefusedTextLeavesTheDefaultAndSaysSo)
{
    struct Case {
        const char* key;
        const char* text;
        const char* warning;
    };
    // An enum takes a name in its exact case, or a number that belongs to a member. The warnings
    // end with the value the field keeps: 2 for the banner position, which is Bottom, and 10.0 for
    // the float.
    const std::vector<Case> cases {
        { "banner_position", "top", "Remote value \"banner_position\" = \"top\" refused (not the name of a BannerPosition member (names are case-sensitive)); the field keeps 2" },
        { "banner_position", "3", "Remote value \"banner_position\" = \"3\" refused (no BannerPosition member has the value 3); the field keeps 2" },
        { "ads_inter_load_timeout", "ten", "Remote value \"ads_inter_load_timeout\" = \"ten\" refused (not a number with \".\" for its decimal point); the field keeps 10.0" },
        { "interstitial_reload_timeout", "1e400", "Remote value \"interstitial_reload_timeout\" = \"1e400\" refused (not a 32-bit integer); the field keeps 5" },
    };
    for (const Case& c : cases) {
        // A new configuration and a new table for each case, so no last good text exists. The log
        // belongs to the fixture and has to be cleared by hand.
        AbstractAdConfig config;
        RemoteTable fresh;
        fresh.remote = { { c.key, c.text } };
        log.clear();
        mapper.setRemoteConfigsValue(config, fresh);
        EXPECT_EQ(config.m_bannerPosition, BannerPosition::Bottom) << c.key << " = " << c.text;
        EXPECT_EQ(config.m_adsInterLoadTimeout, 10.0f) << c.key << " = " << c.text;
        EXPECT_EQ(config.m_interstitialReloadTimeoutSec, 5) << c.key << " = " << c.text;
        // With no last good text nothing was applied in place of the refused one, so there is no
        // issue to report and the warning is the only trace.
        EXPECT_TRUE(fresh.issues.empty());
        // Asked with count(), because operator[] would add the key.
        EXPECT_EQ(fresh.sources.count(c.key), 0u) << "still the default";
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning)) << c.key << " = " << c.text;
    }
}

TEST_F(MapperTest, AKeyWithoutRemoteValueChangesNothingAndSaysNothing)
{
    ExampleConfig config;
    // Set to something other than empty text: the table answers "" for a missing key, and writing
    // that into the field would show.
    config.m_value2 = "kept";
    mapper.setRemoteConfigsValue(config, values);
    EXPECT_EQ(config.m_value2, "kept");
    EXPECT_FALSE(config.m_enabled);
    EXPECT_TRUE(values.issues.empty());
    EXPECT_TRUE(values.lastGood.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

TEST_F(MapperTest, AStringLosesItsOuterQuotesAndAWarningShowsNoForgedLine)
{
    ExampleConfig config;
    // The second value has a line break in it. Logged as it is, its rest would look like a
    // separate error line, so the warning shows "?" in place of the break.
    values.remote = { { "string_value_1", "\"abc\"" }, { "value_1", "1\nError: forged" } };
    mapper.setRemoteConfigsValue(config, values);
    EXPECT_EQ(config.m_value2, "abc");
    // One warning in all, so the quoted string was accepted without complaint.
    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Remote value \"value_1\" = \"1?Error: forged\" refused (not a 32-bit integer); the field keeps 0"));
}

TEST_F(MapperTest, EachCooldownEntryReadsTheKeyWithItsOwnId)
{
    // The key is the common name followed by "_" and the entry's id. Only the inter entry has such
    // a key in the table; reward finds none and keeps its 60.
    AdCooldownConfig inter("inter", AdType::Inter, 60);
    AdCooldownConfig reward("reward", AdType::Reward, 60);
    values.remote = { { "ad_cooldown_value_inter", "30" }, { "ad_cooldown_value", "5" } };
    mapper.setRemoteConfigsValue(inter, values);
    mapper.setRemoteConfigsValue(reward, values);
    EXPECT_EQ(inter.cooldown(), 30.0f);
    EXPECT_EQ(reward.cooldown(), 60.0f) << "the key without suffix belongs to nobody";
    EXPECT_EQ(values.sources["ad_cooldown_value_inter"], RemoteValueSource::Remote);
}

TEST_F(MapperTest, NothingIsTouchedWhileRemoteConfigIsNotReady)
{
    ExampleConfig config;
    // The table does hold a valid 7, so the flag alone is what keeps the field at 0.
    values.ready = false;
    values.remote = { { "value_1", "7" } };
    mapper.setRemoteConfigsValue(config, values);
    EXPECT_EQ(config.m_value1, 0);
    // Neither a last good text nor a source may be recorded, or a value that was never applied
    // would later pass for an accepted one.
    EXPECT_TRUE(values.lastGood.empty());
    EXPECT_TRUE(values.sources.empty());
}
