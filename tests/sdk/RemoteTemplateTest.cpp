// The remote template reader: the values a device gets under the conditions, the buckets of the percent
// condition, and every refusal naming the source, the field and the problem.
#include "sdk/RemoteTemplate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using sdk::RemoteDevice;
using sdk::RemoteTemplate;

namespace {

// The order of the conditions list is the order of precedence. "interval" names "everyone" before
// "old_android" on purpose for the test: a reader that followed the parameter's own order would
// give 45 to a device that must get 90.
constexpr const char* kConditional = R"({
  "version": { "versionNumber": "12" },
  "conditions": [
    { "name": "old_android", "platform": "android", "appVersion": ["1.0", "1.1"] },
    { "name": "ios", "platform": "ios" },
    { "name": "everyone", "percent": { "from": 0, "to": 100 } }
  ],
  "parameters": {
    "interval": {
      "defaultValue": { "value": "60" },
      "conditionalValues": { "everyone": { "value": "45" }, "old_android": { "value": "90" } }
    },
    "banner": { "defaultValue": { "value": "Top" }, "conditionalValues": { "ios": { "useInAppDefault": true } } },
    "local_only": { "defaultValue": { "useInAppDefault": true } },
    "described": { "description": "no value at all" }
  }
})";

// Turns an absent key into a marker text, so one comparison covers both "has this value" and "has
// no value". No template used here may hold the marker as a real value.
std::string valueOf(const std::map<std::string, std::string>& values, const std::string& key)
{
    auto it = values.find(key);
    return it == values.end() ? "<none>" : it->second;
}

}

TEST(RemoteTemplateTest, TheFirstHoldingConditionInTemplateOrderPicksTheValue)
{
    auto read = RemoteTemplate::read(kConditional, "t.json");
    ASSERT_TRUE(read.ok()) << read.error();
    struct Case {
        RemoteDevice device;
        std::string interval;
        std::string banner;
    };
    // An Android device with 1.1 fulfils "old_android" and "everyone", and the first in the list
    // wins, giving 90. With 2.0 only "everyone" is left, giving 45. On iOS the banner's
    // conditional value asks for the in-app default, so the key is left out of the result instead
    // of falling back to "Top".
    const std::vector<Case> cases {
        { { "id", "1.1", "android" }, "90", "Top" }, // old_android comes before everyone
        { { "id", "2.0", "android" }, "45", "Top" },
        { { "id", "2.0", "ios" }, "45", "<none>" }, // ios asks for the in-app default
    };
    for (const Case& c : cases) {
        auto values = read->valuesFor(c.device);
        EXPECT_EQ(valueOf(values, "interval"), c.interval) << c.device.platform << " " << c.device.appVersion;
        EXPECT_EQ(valueOf(values, "banner"), c.banner) << c.device.platform << " " << c.device.appVersion;
        // Both keys stand in the template but give no value: one defers to the in-app default, the
        // other has only a description. The caller must see them as absent, not as empty texts.
        EXPECT_EQ(valueOf(values, "local_only"), "<none>");
        EXPECT_EQ(valueOf(values, "described"), "<none>");
    }
}

TEST(RemoteTemplateTest, PercentBucketsAreStableAndSplitInstallsEvenly)
{
    // The range takes in its start and leaves out its end: 0 to 50 holds for the buckets below 50,
    // the same test the loop makes with percentBucket.
    auto read = RemoteTemplate::read(R"({
      "conditions": [ { "name": "half", "percent": { "seed": "s1", "from": 0, "to": 50 } } ],
      "parameters": { "k": { "defaultValue": { "value": "out" }, "conditionalValues": { "half": { "value": "in" } } } }
    })",
        "t.json");
    ASSERT_TRUE(read.ok()) << read.error();
    int in = 0;
    // Counts the installs that land on different sides of the half under the seeds s1 and s2.
    int differentUnderOtherSeed = 0;
    for (int i = 0; i < 2000; ++i) {
        // The ids are built from the counter, not drawn at random, so each run of the test sees
        // the same buckets and the counts below cannot vary from run to run.
        std::string id = "install-" + std::to_string(i);
        std::string value = valueOf(read->valuesFor({ id, "", "android" }), "k");
        EXPECT_EQ(valueOf(read->valuesFor({ id, "", "android" }), "k"), value) << "the same install, the same side";
        in += value == "in";
        // If the seed had no effect on the bucket, both comparisons would agree for each install
        // and the count would stay 0. Two unrelated splits disagree for about half of the
        // installs, near 1000 of 2000.
        differentUnderOtherSeed += (sdk::percentBucket("s1", id) < 50) != (sdk::percentBucket("s2", id) < 50);
    }
    // Allows 900 to 1100 installs on the "in" side, more than four standard deviations (about 22
    // each) of a fair split of 2000.
    EXPECT_NEAR(in, 1000, 100);
    // The bound sits well under the 1000 expected of unrelated splits, yet far above what two
    // nearly equal splits would give.
    EXPECT_GT(differentUnderOtherSeed, 700) << "another seed splits the installs another way";
    EXPECT_EQ(sdk::percentBucket("s1", "install-1"), sdk::percentBucket("s1", "install-1"));
}

TEST(RemoteTemplateTest, ATemplateThatCannotBeUsedIsRefusedWholeWithTheFieldNamed)
{
    struct Case {
        std::string text;
        // Only a part of the expected message; the rows that begin with "t.json:" also check that
        // the source is named.
        std::string error;
    };
    // Some rows also fix the order of the checks. A text with both an unknown field and a
    // parameters list of the wrong type is refused for the unknown field. The text one byte over
    // the limit is all spaces, so it would be called "not JSON" if the size were not looked at
    // first. 40 nested lists pass the limit of 32 levels although the JSON itself is well formed.
    const std::vector<Case> cases {
        { "", "t.json: not JSON" },
        { "[1]", "t.json: must be one JSON object" },
        { "{}", "t.json: parameters: is missing" },
        { R"({"parameters": [], "x": 1})", "t.json: x: unknown field" },
        { R"({"parameters": []})", "t.json: parameters: must be an object of keys" },
        { R"({"parameters": {"k": {"defaultValue": {"value": 30}}}})", "t.json: parameters.k.defaultValue.value: must be a text" },
        { R"({"parameters": {"k": {"defaultValue": {}}}})", "t.json: parameters.k.defaultValue: has neither" },
        { R"({"parameters": {"k": {"defaultValue": {"value": "1", "useInAppDefault": true}}}})", "has both" },
        { R"({"parameters": {"k": {"defaultValue": {"useInAppDefault": false}}}})", "parameters.k.defaultValue.useInAppDefault: must be true" },
        { R"({"parameters": {"k": {"conditionalValues": {"nobody": {"value": "1"}}}}})", "parameters.k.conditionalValues.nobody: no condition has this name" },
        { R"({"parameters": {"k": {"defaultvalue": {"value": "1"}}}})", "parameters.k.defaultvalue: unknown field" },
        { R"({"conditions": [{"name": "c"}], "parameters": {}})", "conditions[0]: names no test" },
        { R"({"conditions": [{"name": "", "platform": "ios"}], "parameters": {}})", "conditions[0].name: must be a text that is not empty" },
        { R"({"conditions": [{"name": "c", "platform": "ios"}, {"name": "c", "platform": "android"}], "parameters": {}})", "conditions[1].name: \"c\" is named twice" },
        { R"({"conditions": [{"name": "c", "percent": {"from": 50, "to": 50}}], "parameters": {}})", "conditions[0].percent: \"to\" must be greater" },
        { R"({"conditions": [{"name": "c", "percent": {"from": -1, "to": 50}}], "parameters": {}})", "conditions[0].percent.from: must be a whole number from 0 to 100" },
        { R"({"conditions": [{"name": "c", "percent": {"to": 50}}], "parameters": {}})", "conditions[0].percent.from: is missing" },
        { R"({"conditions": [{"name": "c", "appVersion": [1]}], "parameters": {}})", "conditions[0].appVersion[0]: must be a text" },
        { R"({"conditions": [{"name": "c", "appVersion": []}], "parameters": {}})", "conditions[0].appVersion: must be a text or a list" },
        { R"({"conditions": {}, "parameters": {}})", "conditions: must be a list" },
        { "{\"parameters\": {\"" + std::string(257, 'k') + "\": {}}}", "a key must have 1 to 256 characters" },
        { std::string(40, '[') + std::string(40, ']'), "nested deeper than 32 levels" },
        { std::string(RemoteTemplate::kMaxTextBytes + 1, ' '), "larger than 1 MiB" },
    };
    for (const Case& c : cases) {
        auto read = RemoteTemplate::read(c.text, "t.json");
        // The text is cut to 80 characters in the message because one of the cases is over a
        // mebibyte long.
        ASSERT_FALSE(read.ok()) << c.text.substr(0, 80);
        EXPECT_NE(read.error().find(c.error), std::string::npos) << c.text.substr(0, 80) << "\n gave: " << read.error();
    }
}

TEST(RemoteTemplateTest, TheShippedTemplateReadsAndGivesEveryDeclaredKeyItsDefault)
{
    // COILIX_SOURCE_DIR has to be defined by the build as a text. The shipped file is read from
    // the source tree, so the test does not depend on the directory it is started in.
    std::ifstream file(std::string(COILIX_SOURCE_DIR) + "/data/remote_config.json");
    ASSERT_TRUE(file) << "data/remote_config.json is shipped";
    // The parentheses around the first iterator keep the compiler from reading this line as a
    // function declaration. Stream buffer iterators take the bytes as they are, white space
    // included.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto read = RemoteTemplate::read(text, "remote_config.json");
    ASSERT_TRUE(read.ok()) << read.error();
    auto values = read->valuesFor({ "any", "", "android" });
    // This table has to change together with data/remote_config.json. All values are texts, also
    // the numbers and truth values, because the reader accepts nothing else. A key added to the
    // file alone is not noticed here.
    const std::map<std::string, std::string> defaults {
        { "reset_inters_cooldown_after_reward_video", "true" },
        { "ads_inter_load_timeout", "10" },
        { "ads_banner_load_timeout", "10" },
        { "enabled_inter_needed_event", "false" },
        { "interstitial_reload_timeout", "5" },
        { "interstitial_reload_max_attempts", "100" },
        { "enable_banner_on_start", "false" },
        { "banner_position", "Top" },
    };
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(valueOf(values, key), value) << key;
}
