// Storage and data models on the real key-value store: the stored form, first use, round trip, and records
// that cannot be read (kept aside, never lost).
#include "framework/storage/DataModel.h"
#include "framework/storage/Storage.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace framework;

namespace storage_fixture {

// The fixture takes kTypeName as the store key, and kFields ties each stored name to its member.
// Changing either one changes which saved text can be found or read.
struct RoasCacheStorage {
    static constexpr std::string_view kTypeName = "Quorvane.Ads.Applovin.Models.RoasCacheStorage";
    std::int32_t EventsCount = 0;
    double RevenueValue = 0;
    static constexpr auto kFields = std::make_tuple(field("EventsCount", &RoasCacheStorage::EventsCount),
        field("RevenueValue", &RoasCacheStorage::RevenueValue));
};

struct Entry {
    std::string Name;
    // An empty optional is left out of the text instead of being written as null, and its absence
    // reads back as nullopt.
    std::optional<std::int64_t> Stamp;
    static constexpr auto kFields = std::make_tuple(field("Name", &Entry::Name), field("Stamp", &Entry::Stamp));
};

struct Journal {
    static constexpr std::string_view kTypeName = "Coilix.Tests.Journal";
    std::vector<Entry> Entries;
    std::optional<std::string> Note;
    bool Enabled = true;
    float Scale = 1.5f;
    static constexpr auto kFields = std::make_tuple(field("Entries", &Journal::Entries), field("Note", &Journal::Note),
        field("Enabled", &Journal::Enabled), field("Scale", &Journal::Scale));
};

class RoasCacheModel : public DataModel<RoasCacheStorage> {
public:
    using DataModel::DataModel;
    // Saves once, after both members have changed, so the stored count and sum belong together.
    void add(double revenue)
    {
        ++mutableData().EventsCount;
        mutableData().RevenueValue += revenue;
        save();
    }
};

// Tests reach the same store both through the models and directly, which lets them plant raw text
// under the key and compare the exact text written.
struct StorageTest : ::testing::Test {
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    std::shared_ptr<Storage> storage = std::make_shared<Storage>(store);
    engine::CapturingLog log;
    const std::string key { RoasCacheStorage::kTypeName };
};

}

using namespace storage_fixture;

TEST_F(StorageTest, FirstLoadWritesTheDefaultRecordUnderTheTypeName)
{
    RoasCacheModel model(storage);
    model.load();
    // The stored form is fixed to the character: two-space indent, and a zero double written as
    // 0.0.
    EXPECT_EQ(store->getText(key), "{\n  \"EventsCount\": 0,\n  \"RevenueValue\": 0.0\n}");
    EXPECT_EQ(model.savePath(), key);
}

TEST_F(StorageTest, AnEmptyStoredTextCountsAsNoRecord)
{
    store->setText(key, "");
    // Starts as the opposite of the expected answer, so the check also fails if the callback never
    // runs.
    bool has = true;
    rx::Subscription s = storage->hasProperty(key).subscribe([&](const bool& v) { has = v; });
    EXPECT_FALSE(has);
    RoasCacheModel model(storage);
    model.load();
    EXPECT_EQ(store->getText(key), "{\n  \"EventsCount\": 0,\n  \"RevenueValue\": 0.0\n}");
}

TEST_F(StorageTest, SavedDataComesBackInANewModel)
{
    RoasCacheModel first(storage);
    first.load();
    first.add(0.25);
    first.add(0.5);
    // A second model has no data of its own, so the values can come only from the store. 0.25 +
    // 0.5 is exact in binary.
    RoasCacheModel second(storage);
    second.load();
    EXPECT_EQ(second.data().EventsCount, 2);
    EXPECT_DOUBLE_EQ(second.data().RevenueValue, 0.75);
}

TEST_F(StorageTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored)
{
    // RevenueValue is absent and Surprise is no member; neither counts as damage, so no warning is
    // logged.
    store->setText(key, R"({ "EventsCount": 4, "Surprise": [1, 2] })");
    RoasCacheModel model(storage);
    model.load();
    EXPECT_EQ(model.data().EventsCount, 4);
    EXPECT_EQ(model.data().RevenueValue, 0.0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

TEST_F(StorageTest, NestedListsRoundTripAndEmptyOptionalsAreLeftOut)
{
    Journal journal;
    // Entry b has no stamp and Note is unset, so the search for null below covers an optional
    // inside a list as well as one at the top.
    journal.Entries = { { "a", 17 }, { "b", std::nullopt } };
    std::string text = writeRecord(journal);
    EXPECT_EQ(text.find("Note"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    auto back = readRecord<Journal>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back->Entries.size(), 2u);
    EXPECT_EQ(back->Entries[0].Stamp, 17);
    EXPECT_EQ(back->Entries[1].Stamp, std::nullopt);
    EXPECT_EQ(back->Scale, 1.5f);
}

TEST_F(StorageTest, AnUnreadableRecordIsKeptAsideAndTheModelKeepsItsDefaults)
{
    struct Case {
        const char* text;
        const char* expectedProblem;
    };
    // Each case fails at a different point. 99999999999 is valid JSON but past the 32-bit limit of
    // 2147483647, so the member refuses it; 2e222222220 is past even a double, so the number
    // itself cannot be read.
    const Case cases[] = {
        { "not json at all", "parse error" },
        { R"({"EventsCount": "four"})", "expected an integer, found a text\r\nat EventsCount" },
        { R"({"EventsCount": 1.5})", "expected an integer, found a fraction\r\nat EventsCount" },
        { R"({"EventsCount": 99999999999})", "out of range\r\nat EventsCount" },
        { "[1, 2]", "expected an object, found an array\r\nat the record" },
        { R"({"RevenueValue": 2e222222220})", "number overflow" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Frees the plain name for this case's text. With the previous text still there, this one
        // would be kept under a numbered name.
        store->deleteKey(key + ".unreadable");
        store->setText(key, c.text);
        // The checks below read the first log line, which has to be this case's warning and not an
        // earlier one.
        log.clear();
        RoasCacheModel model(storage);
        bool loaded = true;
        rx::Subscription s = storage->load(model, key).subscribe([&](const bool& ok) { loaded = ok; });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(model.data().EventsCount, 0);
        ASSERT_FALSE(log.lines().empty());
        const std::string& warning = log.lines().front().text;
        EXPECT_EQ(log.lines().front().level, engine::LogLevel::Warning);
        EXPECT_TRUE(warning.starts_with("Error on load storage_fixture.RoasCacheModel by key '" + key + "': ")) << warning;
        EXPECT_NE(warning.find(c.expectedProblem), std::string::npos) << warning;
        EXPECT_EQ(store->getText(key + ".unreadable"), c.text);
        EXPECT_TRUE(log.contains("Unreadable record under '" + key + "' kept as '" + key + ".unreadable'"));
    }
}

TEST_F(StorageTest, ASecondUnreadableTextDoesNotOverwriteTheFirstKeptOne)
{
    store->setText(key, "first broken");
    RoasCacheModel(storage).load();
    store->setText(key, "second broken");
    RoasCacheModel model(storage);
    model.load();
    EXPECT_EQ(store->getText(key + ".unreadable"), "first broken");
    // The first kept text holds the plain suffix, so the second goes to a numbered one and neither
    // is lost.
    EXPECT_EQ(store->getText(key + ".unreadable.2"), "second broken");
    model.save(); // the next save replaces the unreadable text under the record's own key
    EXPECT_EQ(store->getText(key), "{\n  \"EventsCount\": 0,\n  \"RevenueValue\": 0.0\n}");
}

TEST_F(StorageTest, TheDefaultSaveKeyIsTheModelsOwnNameNotTheRecordKey)
{
    RoasCacheModel model(storage);
    // Two different names: savePath() is the record's kTypeName, while this is the qualified name
    // of the model class, which the load warning also uses.
    EXPECT_EQ(getDefaultSaveKey(model), "storage_fixture.RoasCacheModel");
    EXPECT_NE(getDefaultSaveKey(model), model.savePath());
}

TEST_F(StorageTest, DeeplyNestedTextIsRefusedWithoutRecursingIntoIt)
{
    // A parser that recursed once per bracket would need 100000 nested calls; the reader has to
    // stop at a depth limit and return an error.
    std::string deep(100000, '[');
    auto read = readRecord<RoasCacheStorage>(deep);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("nested deeper"), std::string::npos) << read.error();
}

TEST_F(StorageTest, TextThatIsNotUtf8IsSavedWithReplacementCharactersInsteadOfFailing)
{
    Journal journal;
    // The byte FF never occurs in UTF-8. It comes back as EF BF BD, the encoding of the
    // replacement character U+FFFD, and the text around it is unchanged.
    journal.Note = std::string("bad \xff byte");
    auto back = readRecord<Journal>(writeRecord(journal));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->Note, std::string("bad \xEF\xBF\xBD byte"));
}

TEST_F(StorageTest, ANumberPastItsMembersRangeIsRefusedRatherThanStoredAsInfinity)
{
    // -1e39 fits a double but not a float, whose limit is about 3.4028e38; narrowing it would give
    // minus infinity.
    auto tooLarge = readRecord<Journal>(R"({"Scale": -1e39})");
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), "number -1e+39 out of range (at Scale)");

    // Just inside the float limit, so it is accepted, and writing it out and reading it again must
    // give the same float.
    auto largest = readRecord<Journal>(R"({"Scale": 3.4e38})");
    ASSERT_TRUE(largest.ok()) << largest.error();
    auto back = readRecord<Journal>(writeRecord(*largest));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->Scale, largest->Scale);
}
