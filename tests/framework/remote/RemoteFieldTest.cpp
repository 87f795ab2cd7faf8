// Each kind's parsing rule on the texts remote config may hand out: what is taken, as what, and what is
// refused with which complaint. One table per value type; the row's text is the remote text.
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteFields.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/AdCooldownConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace framework;

namespace {

// A case: the text, and the value it gives, or nothing and a part of the complaint.
template<class T>
struct Case {
    // The text is handed to the parser untouched, so blanks, quotes and an empty string in a row
    // are part of the case.
    std::string text;
    // Being optional, it keeps "refused" apart from values that merely look empty: false, 0, an
    // empty string or an empty list are still values to expect.
    std::optional<T> value;
    // Rows that expect a value leave this empty. A refusal row should fill it, because an empty
    // string is found in every error text and would check nothing.
    std::string complaint {};
};

// The caller names T, since the braced rows give nothing to deduce it from. Parse is deduced, so a
// plain function and a lambda both fit, as long as the result offers ok(), error() and operator*.
template<class T, class Parse>
void runTable(const std::vector<Case<T>>& cases, Parse parse)
{
    // A row whose outcome is the wrong way round ends the table, because ASSERT returns from this
    // function; it also keeps the value or the error from being read when it isn't there. A wrong
    // value or complaint is only an EXPECT, so the later rows still run.
    for (const auto& c : cases) {
        auto parsed = parse(c.text);
        if (c.value) {
            ASSERT_TRUE(parsed.ok()) << "\"" << c.text << "\": " << parsed.error();
            EXPECT_EQ(*parsed, *c.value) << "\"" << c.text << "\"";
        } else {
            ASSERT_FALSE(parsed.ok()) << "\"" << c.text << "\" should be refused";
            // Only a part of the complaint has to match, so its wording may grow around that part.
            EXPECT_NE(parsed.error().find(c.complaint), std::string::npos) << "\"" << c.text << "\": " << parsed.error();
        }
    }
}

// The members start at 1, so 0 and 3 are free to serve as numbers that parse but belong to no
// member.
const EnumType kBannerPosition { "BannerPosition", { { "Top", 1 }, { "Bottom", 2 } } };

}

TEST(RemoteFieldTest, BoolTakesTrueAndFalseInAnyCaseWithBlanks)
{
    // Blanks are dropped at the two ends only: "  TRUE\t" is true, while "tru e" is refused.
    // Numbers don't stand in for a bool, not even 1.
    runTable<bool>({
                       { "True", true },
                       { "false", false },
                       { "  TRUE\t", true },
                       { "fAlSe", false },
                       { "1", std::nullopt, "not True or False" },
                       { "yes", std::nullopt, "not True or False" },
                       { "", std::nullopt, "not True or False" },
                       { "tru e", std::nullopt, "not True or False" },
                   },
        parseRemoteBool);
}

TEST(RemoteFieldTest, EnumTakesExactNamesAndMemberValuesOnly)
{
    // Unlike a bool, an enum text isn't trimmed, so " Top" is refused. "top" differs from a member
    // only in case and gets a complaint that says so. "3" is a number without a member and is
    // named as such, but "99999999999" doesn't fit 32 bits and is reported like an unknown name.
    runTable<std::int32_t>({
                               { "Top", 1 },
                               { "Bottom", 2 },
                               { "1", 1 },
                               { "2", 2 },
                               { "top", std::nullopt, "case-sensitive" },
                               { "3", std::nullopt, "no BannerPosition member has the value 3" },
                               { "0", std::nullopt, "no BannerPosition member" },
                               { " Top", std::nullopt, "not the name" },
                               { "", std::nullopt, "not the name" },
                               { "99999999999", std::nullopt, "not the name" },
                           },
        [](const std::string& text) { return parseRemoteEnum(text, kBannerPosition); });
}

TEST(RemoteFieldTest, FloatReadsTheInvariantFormsWhateverTheLocale)
{
    // Commas are dropped between digits wherever they stand, so "1,200" is 1200 and "12,5" is 125,
    // but a leading comma is refused. A minus may stand before or after the number, or be given by
    // parentheses, yet not twice: "-(5)" fails. "\xC2\xA4" is the UTF-8 currency sign; its literal
    // is split before "9.5" because a hex escape would swallow the 9. Too small gives zero
    // (1e-50), while too large is refused (1e39, above float's limit of about 3.4e38).
    runTable<float>({
                        { "12.5", 12.5f },
                        { "1,200", 1200.0f },
                        { "1,234,567.25", 1234567.25f },
                        { " 10 ", 10.0f },
                        { "-3.5", -3.5f },
                        { "3.5-", -3.5f },
                        { "+7", 7.0f },
                        { "(4.25)", -4.25f },
                        { "1e3", 1000.0f },
                        { "2.5E-1", 0.25f },
                        { ".5", 0.5f },
                        { "5.", 5.0f },
                        { "\xC2\xA4" "9.5", 9.5f },
                        { "9.5 \xC2\xA4", 9.5f },
                        { "1e-50", 0.0f },
                        { "12,5", 125.0f }, // "," is a thousands separator, never a decimal point
                        { "", std::nullopt, "not a number" },
                        { "abc", std::nullopt, "not a number" },
                        { "1.2.3", std::nullopt, "not a number" },
                        { ",5", std::nullopt, "not a number" },
                        { "1e", std::nullopt, "exponent without digits" },
                        { "(5", std::nullopt, "parenthesis" },
                        { "-(5)", std::nullopt, "not a number" },
                        { "+-5", std::nullopt, "not a number" },
                        { "1e39", std::nullopt, "out of range" },
                        { "Infinity", std::nullopt, "not a number" },
                        { "NaN", std::nullopt, "not a number" },
                        { "0x10", std::nullopt, "not a number" },
                        { "$5", std::nullopt, "not a number" },
                    },
        parseRemoteFloat);
}

TEST(RemoteFieldTest, IntReadsA32BitDecimalWithSignAndBlanks)
{
    // Both limits are taken and the next number beyond each is refused. Digits that don't fit are
    // "out of range", however many there are; text of the wrong shape is "not a 32-bit integer",
    // which here includes "1,000", a form the float parser takes. The lowest value is written as
    // -2147483647 - 1 because 2147483648 alone is no int literal.
    runTable<std::int32_t>({
                               { "7", 7 },
                               { " -15 ", -15 },
                               { "+3", 3 },
                               { "2147483647", 2147483647 },
                               { "-2147483648", -2147483647 - 1 },
                               { "2147483648", std::nullopt, "out of range" },
                               { "-2147483649", std::nullopt, "out of range" },
                               { "99999999999999999999999", std::nullopt, "out of range" },
                               { "seven", std::nullopt, "not a 32-bit integer" },
                               { "1.0", std::nullopt, "not a 32-bit integer" },
                               { "1,000", std::nullopt, "not a 32-bit integer" },
                               { "", std::nullopt, "not a 32-bit integer" },
                               { "-", std::nullopt, "not a 32-bit integer" },
                           },
        parseRemoteInt);
}

TEST(RemoteFieldTest, IntListReadsAJsonArrayOfIntegers)
{
    using List = std::vector<std::int32_t>;
    // Items are counted from zero in the complaint, so the string in [1, "2"] is item 1.
    // 4294967296 is 2 to the power 32, which would turn into 0 if it were cut to 32 bits instead
    // of refused. "[]" is a proper empty list, while "null" and the empty text are refusals. The
    // hundred nested brackets are balanced, so depth is their only fault.
    runTable<List>({
                       { "[1, 2, 3]", List { 1, 2, 3 } },
                       { "[]", List {} },
                       { " [ -5 ] ", List { -5 } },
                       { "null", std::nullopt, "null" },
                       { "[1.5]", std::nullopt, "item 0" },
                       { "[1, \"2\"]", std::nullopt, "item 1" },
                       { "[4294967296]", std::nullopt, "item 0" },
                       { "{\"a\": 1}", std::nullopt, "not a JSON array" },
                       { "[1, 2", std::nullopt, "not JSON" },
                       { "", std::nullopt, "empty" },
                       { std::string(100, '[') + std::string(100, ']'), std::nullopt, "nested deeper" },
                   },
        parseRemoteIntList);
}

TEST(RemoteFieldTest, StringTakesAnyTextButTheEmptyOneWithoutItsOuterQuotes)
{
    // Every quote at either end goes, not just one pair: two in front and one behind still leave
    // abc. A quote inside the text and outer blanks stay. Two quotes alone give an empty string as
    // a value, which is the way to send one, since the empty text is refused.
    runTable<std::string>({
                              { "abc", std::string("abc") },
                              { "\"abc\"", std::string("abc") },
                              { "\"\"abc\"", std::string("abc") },
                              { "a\"b", std::string("a\"b") },
                              { " spaced ", std::string(" spaced ") },
                              { "\"\"", std::string() },
                              { "", std::nullopt, "empty" },
                          },
        parseRemoteString);
}

namespace {

// It stands at namespace scope because a class local to a function can't have a static data
// member, and kFields is one.
struct Offer {
    std::string Title;
    std::int32_t Price = 0;
    // Each entry ties a JSON name to the member it fills. The order here is also the order in
    // which toJsonText writes the fields.
    static constexpr auto kFields = std::make_tuple(field("Title", &Offer::Title), field("Price", &Offer::Price));
};

}

TEST(RemoteFieldTest, JsonReadsTheRecordTypeAndTakesNullAsNoObject)
{
    RemoteJSONField<Offer> descriptor("offer", false);
    auto offer = descriptor.tryParse(R"({"Title": "Hearts", "Price": 30})");
    ASSERT_TRUE(offer.ok()) << offer.error();
    // There are two levels to check: the outer result says whether the text could be read, the
    // inner optional whether it held an object.
    ASSERT_TRUE(offer->has_value());
    EXPECT_EQ((*offer)->Title, "Hearts");
    EXPECT_EQ((*offer)->Price, 30);
    // The writer puts no blanks between tokens, so the text differs from the one read although the
    // value is the same.
    EXPECT_EQ(descriptor.toJsonText(*offer), R"({"Title":"Hearts","Price":30})");

    // "null" reads well but holds no object, and it is written back as "null" too.
    auto none = descriptor.tryParse("null");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(descriptor.toJsonText(*none), "null");

    // In turn: no text, only blanks, a field of the wrong type, an object cut short, and an array
    // where an object belongs. None of them may pass as the "no object" that null stands for.
    for (const char* bad : { "", "   ", "{\"Price\": \"thirty\"}", "{\"Title\": ", "[1]" })
        EXPECT_FALSE(descriptor.tryParse(bad).ok()) << "\"" << bad << "\"";
}

TEST(RemoteFieldTest, ValuesAreWrittenBackAsTheJsonWriterWouldAndReadAgain)
{
    EXPECT_EQ(remoteJsonText(true), "true");
    EXPECT_EQ(remoteJsonText(std::int32_t { -7 }), "-7");
    // A whole float keeps its ".0", so it stays apart from an integer in the text, and 0.1f comes
    // out in short form rather than with the digits of its binary value.
    EXPECT_EQ(remoteJsonText(60.0f), "60.0");
    EXPECT_EQ(remoteJsonText(0.1f), "0.1");
    EXPECT_EQ(remoteJsonText(std::string("say \"hi\"")), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(remoteJsonText(std::vector<std::int32_t> { 1, 2 }), "[1,2]");
    // What the fall-back stores must parse again as the same value.
    for (float value : { 0.1f, 12.5f, 1e-7f, 3.4e38f, -2.0f }) {
        auto back = parseRemoteFloat(remoteJsonText(value));
        ASSERT_TRUE(back.ok()) << remoteJsonText(value);
        // Compared without tolerance, so the text must carry enough digits to give back the very
        // same float, also for the tiny 1e-7f and for 3.4e38f close to the upper limit.
        EXPECT_EQ(*back, value);
    }
}

TEST(RemoteFieldTest, KeysTakeTheOwnersSuffixOnlyWhenTheFieldAsksForIt)
{
    // Declared before the two fields that are handed its address, so it outlives them.
    AdCooldownConfig cooldown("inter", AdType::Inter, 60);
    RemoteFloatField suffixed(AdCooldownConfig::kCooldownRemoteKey, true);
    RemoteFloatField plain("ads_inter_load_timeout", false);
    // Asking for a suffix isn't enough: until a provider is set, name() gives the bare key.
    EXPECT_EQ(suffixed.name(), "ad_cooldown_value") << "no provider set yet";
    suffixed.setNameSuffix(&cooldown);
    // The plain field gets the same provider, so the flag alone decides that its key stays as it
    // is.
    plain.setNameSuffix(&cooldown);
    EXPECT_EQ(suffixed.name(), "ad_cooldown_value_inter");
    EXPECT_EQ(plain.name(), "ads_inter_load_timeout");
}

TEST(RemoteFieldTest, TheAdConfigurationDeclaresItsKeysKindsAndDefaults)
{
    struct Row {
        std::string key;
        RemoteKind kind;
        std::string defaultJson;
    };
    // Rows are matched with remoteFields() by index, so the order of declaration counts as well as
    // the content. Defaults are compared as JSON text, which lets one column serve all kinds: a
    // float reads "10.0", an int "5", and the enum its member's number.
    const std::vector<Row> expected {
        { "reset_inters_cooldown_after_reward_video", RemoteKind::Bool, "true" },
        { "ads_inter_load_timeout", RemoteKind::Float, "10.0" },
        { "ads_banner_load_timeout", RemoteKind::Float, "10.0" },
        { "enabled_inter_needed_event", RemoteKind::Bool, "false" },
        { "interstitial_reload_timeout", RemoteKind::Int, "5" },
        { "interstitial_reload_max_attempts", RemoteKind::Int, "100" },
        { "enable_banner_on_start", RemoteKind::Bool, "false" },
        { "banner_position", RemoteKind::Enum, "2" },
    };
    AbstractAdConfig config;
    config.m_cooldownConfigs.push_back(std::make_shared<AdCooldownConfig>("inter", AdType::Inter));
    std::vector<RemoteFieldBinding> fields = config.remoteFields();
    // Ends the test on a different count, as the loop would otherwise index past the end of the
    // expected rows.
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].descriptor().name(), expected[i].key);
        EXPECT_EQ(fields[i].descriptor().kind(), expected[i].kind) << expected[i].key;
        EXPECT_EQ(fields[i].valueJson(), expected[i].defaultJson) << expected[i].key;
        EXPECT_FALSE(fields[i].descriptor().applySuffix()) << expected[i].key;
    }
    // The cooldown's key isn't among the fields above; a held config is reached through this list
    // and declares its own.
    std::vector<RemoteConfig*> held = config.heldRemoteConfigs();
    ASSERT_EQ(held.size(), 1u);
    std::vector<RemoteFieldBinding> cooldown = held[0]->remoteFields();
    ASSERT_EQ(cooldown.size(), 1u);
    // Checks the base name and the flag rather than name(), whose answer depends on whether a
    // provider has been set.
    EXPECT_EQ(cooldown[0].descriptor().baseName(), "ad_cooldown_value");
    EXPECT_TRUE(cooldown[0].descriptor().applySuffix());
    // No cooldown was passed to the constructor above, so this is its default.
    EXPECT_EQ(cooldown[0].valueJson(), "60.0");
}
