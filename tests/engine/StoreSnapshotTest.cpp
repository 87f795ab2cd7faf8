/*
 * Checks that stored entries survive being written as text and read back, and that unusable text
 * is refused for the right reason. The round trips apply a list of changes to a snapshot, write
 * it, read it back and look the entries up by key. A change carries a pointer to its value, and
 * null means delete, so the values are locals that outlive the call to apply. The last two tests
 * start from hand-written text, to separate single entries that are passed over from text that is
 * refused as a whole.
 */
#include "engine/StoreSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// A refusal is recorded as a failure with its reason, and an empty snapshot is returned, so the
// calling test carries on and its own checks then fail as well.
StoreSnapshot readBack(const std::string& text)
{
    auto read = StoreSnapshot::read(text);
    if (auto* refused = std::get_if<StoreSnapshot::Refusal>(&read)) {
        ADD_FAILURE() << refused->reason << " in " << text;
        return {};
    }
    return std::get<StoreSnapshot>(std::move(read));
}

// Returns null for a key that is not there. The pointer leads into the snapshot's entries, so the
// snapshot has to stay alive and unchanged while it is used.
const StoredValue* find(const StoreSnapshot& snapshot, std::string_view key)
{
    for (const StoreEntry& entry : snapshot.entries()) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

}

// Every value the store can hold comes back exactly: integers at both ends of their range, floats of every
// kind (the smallest, NaN, the infinities), texts with any bytes, keys that are not UTF-8.
TEST(StoreSnapshotTest, EveryValueComesBackAsItWent)
{
    // The length is given because the text holds a zero byte, where a plain literal would end:
    // five bytes for the word, a space and four odd bytes make 10.
    const std::string odd = std::string("caf\xc3\xa9 \x01\x00\xff\xfe", 10);
    const StoredValue values[] = { StoredValue(std::int32_t { 5 }), StoredValue(std::numeric_limits<std::int32_t>::min()),
        StoredValue(std::numeric_limits<std::int32_t>::max()), StoredValue(0.1f), StoredValue(-0.0f),
        StoredValue(std::numeric_limits<float>::denorm_min()), StoredValue(std::numeric_limits<float>::max()),
        StoredValue(std::numeric_limits<float>::infinity()), StoredValue(-std::numeric_limits<float>::infinity()),
        StoredValue(std::string()), StoredValue(std::string("2026-12-24 19:00:00")), StoredValue(odd) };
    StoreSnapshot snapshot;
    // The keys are filled in by a loop of their own, so this vector no longer grows once changes
    // are made from it.
    std::vector<std::string> keys;
    std::vector<StoreChange> changes;
    for (std::size_t i = 0; i < std::size(values); ++i)
        keys.push_back("key" + std::to_string(i));
    // The last key, paired with the odd text, starts with a byte that never occurs in UTF-8.
    keys.back() = std::string("\xff key", 5);
    for (std::size_t i = 0; i < std::size(values); ++i)
        changes.push_back({ keys[i], &values[i] });
    // NaN is kept out of the array because it is not equal to itself: the comparison in the loop
    // would fail even after a perfect round trip.
    const StoredValue nan(std::numeric_limits<float>::quiet_NaN());
    changes.push_back({ "nan", &nan });
    snapshot.apply(changes);

    const StoreSnapshot back = readBack(snapshot.write());
    ASSERT_EQ(back.entries().size(), std::size(values) + 1);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const StoredValue* read = find(back, keys[i]);
        ASSERT_NE(read, nullptr) << keys[i];
        EXPECT_EQ(*read, values[i]) << keys[i];
        // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
        if (const auto* f = std::get_if<float>(read)) {
            EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(values[i])));
        }
    }
    ASSERT_NE(find(back, "nan"), nullptr);
    EXPECT_TRUE(std::isnan(std::get<float>(*find(back, "nan"))));
}

TEST(StoreSnapshotTest, ChangesSetReplaceAndDelete)
{
    const StoredValue one(std::int32_t { 1 });
    const StoredValue two(std::int32_t { 2 });
    const StoredValue text(std::string("pro"));
    StoreSnapshot snapshot;
    snapshot.apply({ { "MyLevel", &one }, { "Mode", &text } });
    // One call replaces a value, deletes a key and deletes a key that was never set; the last must
    // neither fail nor leave an entry.
    snapshot.apply({ { "MyLevel", &two }, { "Mode", nullptr }, { "Absent", nullptr } });
    const StoreSnapshot back = readBack(snapshot.write());
    ASSERT_EQ(back.entries().size(), 1u);
    EXPECT_EQ(back.entries()[0].key, "MyLevel");
    EXPECT_EQ(back.entries()[0].value, two);
}

// Entries of no known type, or out of range, are skipped and carried along untouched by a later write,
// until the key is set or deleted.
TEST(StoreSnapshotTest, UnknownEntriesAreSkippedAndKept)
{
    // Only "Hearts" is readable. "Big" is above the 32-bit maximum of 2147483647, "Half" has a
    // fraction, "Shape" has an unknown type, "Odd" has a word for a number and "Hex" has letters
    // that are not hexadecimal digits.
    const std::string text = R"({"format":"coilix-saves","version":1,"entries":[["Hearts","int",5],["Big","int",3000000000],)"
                             R"(["Half","int",1.5],["Shape","colour","red"],["Odd","float","lots"],["Hex","text",{"hex":"zz"}]]})";
    StoreSnapshot snapshot = readBack(text);
    EXPECT_EQ(snapshot.entries().size(), 1u);
    EXPECT_EQ(snapshot.skippedKeys(), (std::vector<std::string> { "Big", "Half", "Shape", "Odd", "Hex" }));
    const StoredValue six(std::int32_t { 6 });
    // Deleting works on a skipped key too: "Shape" is missing from the list after the next round
    // trip, while the other four stay in order.
    snapshot.apply({ { "Hearts", &six }, { "Shape", nullptr } });
    const StoreSnapshot again = readBack(snapshot.write());
    EXPECT_EQ(again.skippedKeys(), (std::vector<std::string> { "Big", "Half", "Odd", "Hex" }));
    EXPECT_NE(snapshot.write().find(R"(["Big","int",3000000000])"), std::string::npos);
}

TEST(StoreSnapshotTest, DamagedAndNewerSnapshotsAreToldApart)
{
    struct Case {
        const char* text;
        StoreSnapshot::Problem problem;
    };
    // A fault in the frame, in an entry's shape or a repeated key refuses the whole text, unlike
    // an unknown type. In the last case the entries are a string, which version 1 would not
    // accept, so the version has to be judged before the entries.
    const Case cases[] = {
        { "", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":1,\"entries\":[[\"a\",\"int\",1]", StoreSnapshot::Problem::Damaged },
        { "[1,2,3]", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"other\",\"version\":1,\"entries\":[]}", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"entries\":[]}", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":1}", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":1,\"entries\":[[\"a\",\"int\"]]}", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":1,\"entries\":[[7,\"int\",1]]}", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":1,\"entries\":[[\"a\",\"int\",1],[\"a\",\"int\",2]]}", StoreSnapshot::Problem::Damaged },
        { "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", StoreSnapshot::Problem::Damaged },
        { "{\"format\":\"coilix-saves\",\"version\":2,\"entries\":\"whatever comes later\"}", StoreSnapshot::Problem::Newer },
    };
    for (const Case& c : cases) {
        auto read = StoreSnapshot::read(c.text);
        const auto* refused = std::get_if<StoreSnapshot::Refusal>(&read);
        ASSERT_NE(refused, nullptr) << c.text;
        EXPECT_EQ(refused->problem, c.problem) << c.text << ": " << refused->reason;
        EXPECT_FALSE(refused->reason.empty());
    }
}
