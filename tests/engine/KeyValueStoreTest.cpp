/*
 * Checks a key-value store kept in an SQLite file, from plain sets and gets to damaged, foreign,
 * full and unwritable files. The usual path is to set values through one store, let writeOut,
 * flush or the closing scope put them on disk, then open a further store on the same path and
 * compare. That reopening matters because a live store answers from memory, so its own getters say
 * nothing about the file. Failure cases prepare the bytes on disk before a store is constructed,
 * then look at the set-aside files and the captured log. Log counts are exact, so a warning too
 * many fails as surely as one missing.
 */
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "support/ExecuteSql.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// string rather than an error, so a comparison with non-empty contents fails for a missing file
// too.
std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Replaces the whole contents. The stream closes on return, so the bytes have been handed over
// before a store opens the file. The parent directory must already exist, since ofstream creates
// none.
void writeWhole(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// GoogleTest builds a new fixture for each test, so no file, set-aside number or log line carries
// over from one test to the next.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Gives a path and creates nothing: the file is absent until a store writes it or a test
    // places bytes there.
    std::filesystem::path prefsFile() const { return m_dir / "prefs.sqlite"; }

    testsupport::ScratchDirectory m_dir;
    // Constructed before the test body runs, so warnings raised inside a store's constructor are
    // counted as well.
    CapturingLog m_log;
};

// The alternative held in the variant decides which setter and getter the two helpers below use.
struct TypedCase {
    std::string key;
    StoredValue value;
};

// Keys must stay distinct, because the reopened store's size is compared with the length of this
// array. Strings with a NUL inside are built with an explicit length: "Nul\0key" is 7 bytes, and
// without the count it would end after "Nul". The rest covers numeric limits, quotes that would
// break SQL pasted together from text, multi-byte characters, line breaks, an empty key and a long
// value.
const TypedCase TypedCases[] = {
    { "Money", StoredValue(1250.0f) },
    { "Fraction", StoredValue(0.1f) },
    { "NegativeZero", StoredValue(-0.0f) },
    { "Huge", StoredValue(std::numeric_limits<float>::max()) },
    { "Infinite", StoredValue(std::numeric_limits<float>::infinity()) },
    { "MyLevel", StoredValue(std::int32_t { 42 }) },
    { "Lowest", StoredValue(std::numeric_limits<std::int32_t>::min()) },
    { "Highest", StoredValue(std::numeric_limits<std::int32_t>::max()) },
    { "Mode", StoredValue(std::string("expert")) },
    { "Empty", StoredValue(std::string()) },
    { "Unicode \xE2\x9D\xA4", StoredValue(std::string("\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x80")) },
    { "Robert'); DROP TABLE prefs;--", StoredValue(std::string("' OR 1=1; --\"")) },
    { "Lines", StoredValue(std::string("one\ntwo\r\n\tthree")) },
    { std::string("Nul\0key", 7), StoredValue(std::string("a\0b", 3)) },
    { "", StoredValue(std::string("empty key")) },
    { "AnalyticsData", StoredValue(std::string(20'000, 'x')) },
};

// Visits the variant so that each case goes through the setter for its own type.
void setTyped(KeyValueStore& store, const TypedCase& c)
{
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The choice has to be made at compile time: the lambda is instantiated once per
            // alternative, and with a plain if the string instantiation would also have to compile
            // the setInt call.
            if constexpr (std::is_same_v<T, std::int32_t>)
                store.setInt(c.key, value);
            else if constexpr (std::is_same_v<T, float>)
                store.setFloat(c.key, value);
            else
                store.setText(c.key, value);
        },
        c.value);
}

// The fallbacks -7, -7.0f and "default" appear nowhere in the table, so a getter that wrongly
// returns its default is noticed. A failing ASSERT leaves this helper only; the caller's loop goes
// on with the next case.
void expectTyped(const KeyValueStore& store, const TypedCase& c)
{
    ASSERT_TRUE(store.hasKey(c.key)) << c.key;
    ASSERT_EQ(store.typeOf(c.key), typeOf(c.value)) << c.key;
    // get_if gives null when the variant holds another alternative, so exactly one of the three
    // branches runs.
    if (const auto* integer = std::get_if<std::int32_t>(&c.value)) {
        EXPECT_EQ(store.getInt(c.key, -7), *integer) << c.key;
    } else if (const auto* real = std::get_if<float>(&c.value)) {
        const float back = store.getFloat(c.key, -7.0f);
        EXPECT_EQ(back, *real) << c.key;
        // -0.0f == 0.0f is true, so the comparison above would accept a lost sign; signbit tells
        // the two apart.
        EXPECT_EQ(std::signbit(back), std::signbit(*real)) << c.key;
    } else {
        EXPECT_EQ(store.getText(c.key, "default"), std::get<std::string>(c.value)) << c.key;
    }
}

}

TEST_F(KeyValueStoreTest, EveryTypeReadsBackInMemoryAndAfterReopening)
{
    {
        KeyValueStore store(prefsFile());
        for (const TypedCase& c : TypedCases)
            setTyped(store, c);
        // A second loop, so each value is read after all the others were set and a key overwriting
        // another would show.
        for (const TypedCase& c : TypedCases)
            expectTyped(store, c);
        ASSERT_TRUE(store.writeOut());
    }
    KeyValueStore reopened(prefsFile());
    // Catches keys that were merged or added on the way through the file, which the key-by-key
    // checks would not reveal.
    EXPECT_EQ(reopened.size(), std::size(TypedCases));
    for (const TypedCase& c : TypedCases)
        expectTyped(reopened, c);
    EXPECT_EQ(m_log.count(LogLevel::Warning), 0u);
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheGettersDefaults)
{
    KeyValueStore store;
    EXPECT_EQ(store.getInt("Hearts"), 0);
    EXPECT_EQ(store.getInt("SavedRandomLevel", -1), -1);
    EXPECT_EQ(store.getFloat("Money"), 0.0f);
    EXPECT_EQ(store.getFloat("Money", 3.5f), 3.5f);
    EXPECT_EQ(store.getText("Mode"), "");
    EXPECT_EQ(store.getText("Mode", "normal"), "normal");
    EXPECT_FALSE(store.hasKey("Hearts"));
    // typeOf returns something that tests false for an absent key, so a missing key differs from
    // one of any type.
    EXPECT_FALSE(store.typeOf("Hearts"));
    // A missing key is an ordinary case and logs nothing, unlike a key that holds another type.
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarnsOncePerKey)
{
    KeyValueStore store;
    store.setInt("Hearts", 5);
    store.setText("install_time", "2026-12-22 23:28:52");
    // Three rounds make nine mismatched reads, six of "Hearts" and three of "install_time", and
    // still only two warnings are expected.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.getFloat("Hearts", 1.5f), 1.5f);
        EXPECT_EQ(store.getText("Hearts", "none"), "none");
        EXPECT_EQ(store.getInt("install_time", -1), -1);
    }
    // The failed reads left the stored integer as it was.
    EXPECT_EQ(store.getInt("Hearts"), 5);
    EXPECT_EQ(m_log.count(LogLevel::Warning), 2u);
    // The message names a float because getFloat was the first mismatched read of this key; the
    // getText that follows adds no message of its own.
    EXPECT_EQ(m_log.count("Preference \"Hearts\" holds an integer, not a float; using the default"), 1u);
    EXPECT_EQ(m_log.count("Preference \"install_time\" holds a text, not an integer; using the default"), 1u);
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValueAndItsType)
{
    {
        KeyValueStore store(prefsFile());
        store.setInt("Money", 10);
        // Puts the integer row into the file first, so the float written when the store closes has
        // to replace both the value and the type of an existing row.
        store.flush();
        store.setFloat("Money", 12.5f);
    }
    KeyValueStore reopened(prefsFile());
    EXPECT_EQ(reopened.typeOf("Money"), ValueType::Float);
    EXPECT_EQ(reopened.getFloat("Money"), 12.5f);
}

TEST_F(KeyValueStoreTest, DeletedKeysAreGoneAfterReopening)
{
    {
        KeyValueStore store(prefsFile());
        store.setText("HeartInfinityTimer", "2026-12-22 23:28:52");
        store.setInt("Hearts", 3);
        store.setInt("Day", 2);
        // Writes the first three keys, so the deletions below must remove rows that are really in
        // the file and not just pending changes.
        store.flush();
        store.deleteKey("HeartInfinityTimer");
        // Deleting a key that was never set is allowed and has no effect on the rest.
        store.deleteKey("NeverSet");
        // Set and deleted between two writes: never reaches the file.
        store.setInt("Transient", 1);
        store.deleteKey("Transient");
        // Deleted and set again: the new value wins.
        store.deleteKey("Day");
        store.setInt("Day", 3);
        EXPECT_FALSE(store.hasKey("HeartInfinityTimer"));
        store.flush();
    }
    KeyValueStore reopened(prefsFile());
    EXPECT_FALSE(reopened.hasKey("HeartInfinityTimer"));
    EXPECT_FALSE(reopened.hasKey("Transient"));
    EXPECT_EQ(reopened.getInt("Hearts"), 3);
    EXPECT_EQ(reopened.getInt("Day"), 3);
    // Hearts and Day remain; a leftover row under any other key would raise the count.
    EXPECT_EQ(reopened.size(), 2u);
}

TEST_F(KeyValueStoreTest, ValuesReachTheFileOnlyAtFlushOrWriteOut)
{
    KeyValueStore game(prefsFile());
    game.setInt("Hearts", 4);
    EXPECT_EQ(game.pendingCount(), 1u);
    // The temporary store loads the file as it is now and is gone at the end of the statement, so
    // it shows what is on disk while game stays open.
    EXPECT_FALSE(KeyValueStore(prefsFile()).hasKey("Hearts"));

    game.flush();
    EXPECT_EQ(game.pendingCount(), 0u);
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Hearts"), 4);

    game.setInt("Hearts", 3);
    game.setFloat("Money", 99.0f);
    // Memory holds 3 at this point and the file still holds 4, so a set alone writes nothing.
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Hearts"), 4);
    EXPECT_TRUE(game.writeOut());
    const KeyValueStore after(prefsFile());
    EXPECT_EQ(after.getInt("Hearts"), 3);
    EXPECT_EQ(after.getFloat("Money"), 99.0f);
}

// No frame is begun here, so both flushes write at once. The pending count can be 0 at the end
// only if the second one did write "Mode" and setting an equal value marked nothing as changed.
TEST_F(KeyValueStoreTest, SettingTheSameValueAgainLeavesNothingToWrite)
{
    KeyValueStore store(prefsFile());
    store.setInt("Hearts", 5);
    store.flush();
    store.setInt("Hearts", 5);
    store.setText("Mode", "normal");
    store.flush();
    store.setText("Mode", "normal");
    EXPECT_EQ(store.pendingCount(), 0u);
}

TEST_F(KeyValueStoreTest, AStoreGoingAwayWritesWhatIsPending)
{
    {
        KeyValueStore store(prefsFile());
        // No flush or writeOut follows: the store's destructor has to do the writing.
        store.setInt("level_count", 7);
    }
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("level_count"), 7);
}

TEST_F(KeyValueStoreTest, WithinOneFrameOnlyTheFirstFlushWritesTheRestFollowsNextFrame)
{
    KeyValueStore game(prefsFile());
    // Starts the per-frame limit. The first flush below spends this frame's write, so the second
    // leaves "LastHeartTime" pending.
    game.beginFrame();
    game.setInt("Hearts", 5);
    game.flush();
    game.setText("LastHeartTime", "-8584036247534775808");
    game.flush();
    {
        const KeyValueStore disk(prefsFile());
        EXPECT_EQ(disk.getInt("Hearts"), 5);
        EXPECT_FALSE(disk.hasKey("LastHeartTime"));
    }
    // Beginning the next frame does the postponed write itself; no flush stands between this call
    // and the check.
    game.beginFrame();
    EXPECT_EQ(KeyValueStore(prefsFile()).getText("LastHeartTime"), "-8584036247534775808");

    // A write-out from the loop (pause, scene change, quit) is never held back.
    game.flush();
    game.setInt("Hearts", 4);
    EXPECT_TRUE(game.writeOut());
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Hearts"), 4);
}

TEST_F(KeyValueStoreTest, InMemoryStoreKeepsValuesAndTouchesNoFile)
{
    KeyValueStore store;
    store.setInt("Hearts", 5);
    store.flush();
    // With no file to write to, writeOut still succeeds and nothing stays pending. This differs
    // from a store whose file turned out unusable: that one is not persistent either, but its
    // writeOut fails.
    EXPECT_TRUE(store.writeOut());
    EXPECT_EQ(store.getInt("Hearts"), 5);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.file());
    EXPECT_EQ(store.pendingCount(), 0u);
}

TEST_F(KeyValueStoreTest, MissingFileAndDirectoryStartEmptyAndAreCreatedAtTheFirstWrite)
{
    // Neither "a" nor "b" exists yet, so the write must create both directories before the file.
    const std::filesystem::path nested = m_dir / "a" / "b" / "prefs.sqlite";
    {
        KeyValueStore store(nested);
        EXPECT_EQ(store.size(), 0u);
        // Being persistent means the store has a file it may write, not that the file already
        // exists.
        EXPECT_TRUE(store.isPersistent());
        store.setInt("Tutorial", 1);
    }
    EXPECT_EQ(KeyValueStore(nested).getInt("Tutorial"), 1);
    // A missing file is the normal first run, not damage, so it gives no warning.
    EXPECT_EQ(m_log.count(LogLevel::Warning), 0u);
}

TEST_F(KeyValueStoreTest, EntriesListEveryKeySorted)
{
    KeyValueStore store;
    // Inserted as b, c, a, so neither insertion order nor its reverse would pass as sorted.
    store.setText("b", "x");
    store.setInt("c", 1);
    store.setFloat("a", 2.0f);
    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].value, StoredValue(std::int32_t { 1 }));
}

// Broken files: kept for whoever wants to look at them, never read as if they were fine.

TEST_F(KeyValueStoreTest, CorruptFileIsMovedAsideWithItsLogAndTheStoreStartsEmpty)
{
    const std::string garbage = "this is not a database, just some bytes that happen to sit here\n";
    writeWhole(prefsFile(), garbage);
    // "-wal" is the suffix SQLite looks for beside a database. Left behind, this log would sit
    // next to the new file that takes over the name.
    writeWhole(m_dir / "prefs.sqlite-wal", "stale log");
    std::filesystem::path aside;
    {
        KeyValueStore store(prefsFile());
        // Checked before any set: the damage is found and the file moved while the store is being
        // constructed.
        ASSERT_TRUE(store.movedAsideTo());
        aside = *store.movedAsideTo();
        EXPECT_EQ(aside, m_dir / "prefs.sqlite.broken-1");
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(store.isPersistent());
        ASSERT_EQ(m_log.count(LogLevel::Warning), 1u);
        const std::string expected = "Preferences file " + prefsFile().string()
            + " is corrupt (file is not a database); moved it to " + aside.string()
            + " and starting with default values";
        EXPECT_TRUE(m_log.contains(LogLevel::Warning, expected)) << m_log.lines().front().text;
        // Written on closing, to a new file under the original name, which the last line of the
        // test reads.
        store.setInt("Hearts", 5);
    }
    EXPECT_EQ(readWhole(aside), garbage);
    // The log takes the moved file's full name plus "-wal", so the pair still belongs together in
    // SQLite's naming.
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-1-wal"), "stale log");
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Hearts"), 5);
}

TEST_F(KeyValueStoreTest, DamagedPagesCountAsCorrupt)
{
    {
        KeyValueStore store(prefsFile());
        // 500 values of 100 bytes are 50,000 bytes of text alone, well past the 16,384 needed
        // below.
        for (int i = 0; i < 500; ++i)
            store.setText("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Overwrite the middle of the file, past the header, so SQLite opens it and finds damage only in the pages.
    std::string bytes = readWhole(prefsFile());
    // Guards the fill that follows, which would otherwise run past the end of the string.
    ASSERT_GT(bytes.size(), 16'384u);
    std::fill(bytes.begin() + 8'192, bytes.begin() + 16'384, '\x5A');
    writeWhole(prefsFile(), bytes);

    KeyValueStore store(prefsFile());
    EXPECT_TRUE(store.movedAsideTo());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(m_log.count(LogLevel::Warning), 1u);
    // Matches just the fixed part of the message and leaves the reason in brackets open, since
    // that depends on where the damage is met.
    EXPECT_NE(m_log.lines().front().text.find(" is corrupt ("), std::string::npos) << m_log.lines().front().text;
}

// Two keys of one length traded places in the file: every page is sound, but the rows are out of key order,
// so a lookup misses a key that is there. A write-out to such a file reported success and read back the old
// value.
TEST_F(KeyValueStoreTest, RowsOutOfKeyOrderCountAsCorrupt)
{
    {
        KeyValueStore store(prefsFile());
        store.setInt("AlphaKey", 1);
        store.setInt("OmegaKey", 2);
    }
    // The store above is closed by now, so its rows are in the main file and can be found there as
    // plain bytes.
    std::string bytes = readWhole(prefsFile());
    // Both offsets are taken before either replacement. Once "AlphaKey" had been overwritten, a
    // search for "OmegaKey" could find the new copy. Both names are 8 bytes, so no other byte of
    // the file moves.
    const std::size_t alpha = bytes.find("AlphaKey");
    const std::size_t omega = bytes.find("OmegaKey");
    ASSERT_NE(alpha, std::string::npos);
    ASSERT_NE(omega, std::string::npos);
    bytes.replace(alpha, 8, "OmegaKey");
    bytes.replace(omega, 8, "AlphaKey");
    writeWhole(prefsFile(), bytes);
    {
        KeyValueStore store(prefsFile());
        EXPECT_TRUE(store.movedAsideTo());
        EXPECT_EQ(m_log.count(LogLevel::Warning), 1u);
        EXPECT_NE(m_log.lines().front().text.find(" is corrupt (integrity check: "), std::string::npos) << m_log.lines().front().text;
        // Sets one of the swapped keys again: the new file must give back 3, not the old value.
        store.setInt("AlphaKey", 3);
    }
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("AlphaKey"), 3);
}

// Something that is not a file at all (here a directory) is not a damaged save: it stays, and so does all in it.
TEST_F(KeyValueStoreTest, PathThatIsNotAFileIsLeftWhereItIsAndNeverWrittenOver)
{
    std::filesystem::create_directory(prefsFile());
    writeWhole(prefsFile() / "inside", "kept");
    {
        KeyValueStore store(prefsFile());
        EXPECT_FALSE(store.movedAsideTo());
        // Not persistent, yet sets and gets go on working from memory below.
        EXPECT_FALSE(store.isPersistent());
        ASSERT_EQ(m_log.count(LogLevel::Warning), 1u);
        const std::string& line = m_log.lines().front().text;
        EXPECT_EQ(line, "Preferences file " + prefsFile().string() + " cannot be read (not a regular file); leaving it where it "
                        "is, untouched, and keeping values in memory only for this run");
        store.setInt("Hearts", 2);
        EXPECT_EQ(store.getInt("Hearts"), 2);
        // The write-out has to report failure here; success would make the caller believe the
        // values were saved.
        const Result<void> written = store.writeOut();
        ASSERT_FALSE(written);
        EXPECT_NE(written.error().find("kept as it is for this run"), std::string::npos);
    }
    EXPECT_EQ(readWhole(prefsFile() / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "prefs.sqlite.broken-1"));
}

// A damaged file is moved aside once in a run, beside earlier broken ones, never over them.
TEST_F(KeyValueStoreTest, CorruptFileIsMovedAsideOnceAndEarlierBrokenFilesAreKept)
{
    // SQLite databases begin with "SQLite format 3" and a NUL, so this header is not accepted. The
    // text has a NUL inside, which is why its length comes from sizeof less one for the terminator
    // and not from a string search.
    static constexpr char stranger[] = "SQLite format 2\0 a stranger's file";
    // Takes number 1, so the file moved next must become number 2 and leave this one alone.
    writeWhole(m_dir / "prefs.sqlite.broken-1", "an older broken file");
    writeWhole(prefsFile(), std::string_view(stranger, sizeof stranger - 1));
    {
        KeyValueStore store(prefsFile(), { .maxPageCount = 3 }); // room for the tables and no more
        ASSERT_TRUE(store.movedAsideTo());
        EXPECT_EQ(*store.movedAsideTo(), m_dir / "prefs.sqlite.broken-2");
        // Far more than three pages can hold at SQLite's default page size of 4,096 bytes, which
        // is 12,288 bytes, so each write-out below fails.
        store.setText("AnalyticsData", std::string(100'000, 'x'));
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(store.writeOut());
        // Replaces the oversized value while it is still pending, so the write at the end of the
        // scope fits and "Hearts" gets through with it.
        store.setText("AnalyticsData", "{}");
        store.setInt("Hearts", 2);
    }
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-1"), "an older broken file");
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-2"), std::string(stranger, sizeof stranger - 1));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "prefs.sqlite.broken-3")) << "a failing disk moves nothing more aside";
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Hearts"), 2);
}

// One byte (the write version at offset 18 past 2) and SQLite opens the saves read-only for ever: left in
// place, no later write-out could succeed and every session after it would be lost. The file is the probe's.
TEST_F(KeyValueStoreTest, FileSQLiteWillNotWriteIsCarriedIntoANewFileAndKeptAside)
{
    const std::filesystem::path fixture = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/saves/write-version-253.sqlite";
    const std::string original = readWhole(fixture);
    // Makes sure the fixture still has the header byte the test depends on. The cast is needed
    // because char may be signed, and 0xFD would then compare as -3. at() throws if the file is
    // missing or too short.
    ASSERT_EQ(static_cast<unsigned char>(original.at(18)), 0xFD);
    writeWhole(prefsFile(), original);
    {
        KeyValueStore store(prefsFile());
        EXPECT_TRUE(store.isPersistent());
        ASSERT_TRUE(store.movedAsideTo());
        EXPECT_EQ(*store.movedAsideTo(), m_dir / "prefs.sqlite.broken-1");
        ASSERT_EQ(m_log.count(LogLevel::Warning), 1u);
        EXPECT_EQ(m_log.lines().front().text,
            "Preferences file " + prefsFile().string()
                + " cannot be written (SQLite opens it read-only: its header asks for a newer SQLite to write it); carried its 4 "
                  "values into a new file and moved the old one to "
                + (m_dir / "prefs.sqlite.broken-1").string());
        EXPECT_EQ(store.pendingCount(), 0u) << "the carried values are written at once";
        EXPECT_EQ(store.getInt("MyLevel"), 12);
        // Shows that the new file accepts writes, which the old one would not.
        store.setInt("MyLevel", 13);
        EXPECT_TRUE(store.writeOut());
    }
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-1"), original) << "the old file is kept as it was";
    // A fresh log, so the warning already captured in m_log does not count against the reopening.
    CapturingLog later;
    const KeyValueStore reopened(prefsFile());
    EXPECT_EQ(later.count(LogLevel::Warning), 0u);
    EXPECT_FALSE(reopened.movedAsideTo());
    // 13 is the value set after the move; the three checks below cover the other carried values.
    EXPECT_EQ(reopened.getInt("MyLevel"), 13);
    EXPECT_EQ(reopened.getFloat("Money"), 350.0f);
    EXPECT_EQ(reopened.getText("Mode"), "pro");
    EXPECT_EQ(reopened.getInt("PlayingFirstTime"), 1);
}

// A disk that damages every file cannot fill the directory: the newest three set aside stay, numbered on.
TEST_F(KeyValueStoreTest, OnlyTheNewestThreeBrokenFilesAreKept)
{
    for (int n = 1; n <= 5; ++n)
        writeWhole(m_dir / ("prefs.sqlite.broken-" + std::to_string(n)), "broken " + std::to_string(n));
    // A log goes together with its database: when number 2 is dropped, this must go too.
    writeWhole(m_dir / "prefs.sqlite.broken-2-wal", "the log of broken 2");
    // Shares the prefix but ends in no number, so it must be neither counted nor removed.
    writeWhole(m_dir / "prefs.sqlite.broken-notes", "not one of the series");
    writeWhole(prefsFile(), "not a database");
    {
        const KeyValueStore store(prefsFile());
        ASSERT_TRUE(store.movedAsideTo());
        // Numbering goes on from the highest one present, 5, and does not reuse the numbers freed
        // by removal.
        EXPECT_EQ(*store.movedAsideTo(), m_dir / "prefs.sqlite.broken-6");
    }
    // With 6 added, the newest three are 4, 5 and 6, so 1 to 3 must be gone.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(std::filesystem::exists(m_dir / ("prefs.sqlite.broken-" + std::to_string(n))), n >= 4) << n;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "prefs.sqlite.broken-2-wal"));
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-notes"), "not one of the series");
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite.broken-6"), "not a database");
}

// A write-ahead log left by a kill is replayed at the next open: the save's own is, one from another save
// (here a copy of another player's, put beside this file) is moved aside with a warning and the file is read
// as its own last write-out left it.
TEST_F(KeyValueStoreTest, AWriteAheadLogFromAnotherSaveIsSetAsideNotReplayed)
{
    // Writes the values and dies without closing, as a kill leaves a save: its last commit only in its log.
    const auto killedAfterWriting = [](const std::filesystem::path& file, int level) {
        // A separate process is needed because a store in this one would write and close its
        // database when destroyed.
        const pid_t child = ::fork();
        if (child == 0) {
            auto* store = new KeyValueStore(file);
            store->setInt("MyLevel", level);
            // _exit runs no destructors and no exit handlers, so the database is never closed and
            // its log stays behind. It also keeps the child from tearing down the fixture and
            // scratch directory it shares with the parent. The exit code carries the write-out's
            // result back.
            _exit(store->writeOut() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal counts
        // as a failure.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        // Closes normally, so level 12 is in the main file before the killed runs add to it.
        KeyValueStore own(prefsFile());
        own.setInt("MyLevel", 12);
        ASSERT_TRUE(own.writeOut());
    }
    const std::filesystem::path other = m_dir / "other" / "prefs.sqlite";
    ASSERT_TRUE(killedAfterWriting(prefsFile(), 13)) << "this save's own last write-out, in its log";
    ASSERT_TRUE(killedAfterWriting(other, 40));
    {
        CapturingLog log;
        // Besides replaying the log, this temporary store closes cleanly, which brings 13 into the
        // main file. The expectation of 13 further down rests on that.
        EXPECT_EQ(KeyValueStore(prefsFile()).getInt("MyLevel"), 13) << "its own log is replayed";
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    }
    // Level 14 exists only in the log, and the copy below overwrites that log. So 14 is lost for
    // good, and 13 is the newest value the file itself can give.
    ASSERT_TRUE(killedAfterWriting(prefsFile(), 14));
    std::filesystem::copy_file(m_dir / "other" / "prefs.sqlite-wal", m_dir / "prefs.sqlite-wal", std::filesystem::copy_options::overwrite_existing);
    // Read before the store opens, because opening moves the log away.
    const std::string foreign = readWhole(m_dir / "prefs.sqlite-wal");
    CapturingLog log;
    const KeyValueStore store(prefsFile());
    EXPECT_EQ(store.getInt("MyLevel"), 13) << "the other save's level 40 is not taken; this file's last checkpoint holds 13";
    ASSERT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_NE(log.lines().front().text.find("its write-ahead log held another save"), std::string::npos) << log.lines().front().text;
    EXPECT_EQ(readWhole(m_dir / "prefs.sqlite-wal.foreign-1"), foreign) << "kept aside whole";
}

// The name is 250 characters and ".broken-1" adds 9, which makes 259, over the limit of 255 bytes
// common on Linux file systems. SQLite's own "-wal" name, at 254, still fits, so opening is not
// what fails.
TEST_F(KeyValueStoreTest, UnreadableFileThatCannotBeMovedIsNeverWrittenOver)
{
    // A name so long that any name for the moved file would be over the file system's limit, so the move fails.
    const std::filesystem::path longName = m_dir / std::string(250, 'p');
    const std::string garbage = "not a database";
    writeWhole(longName, garbage);
    {
        KeyValueStore store(longName);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.movedAsideTo());
        store.setInt("Hearts", 5);
        EXPECT_FALSE(store.writeOut());
        // The failed write-out does not cost the value: it can still be read for the rest of the
        // run.
        EXPECT_EQ(store.getInt("Hearts"), 5);
        ASSERT_EQ(m_log.count(LogLevel::Warning), 1u);
        const std::string expected = "Preferences file " + longName.string()
            + " is corrupt (file is not a database) and could not be moved aside (File name too long); keeping "
              "values in memory only for this run";
        EXPECT_TRUE(m_log.contains(LogLevel::Warning, expected)) << m_log.lines().front().text;
    }
    EXPECT_EQ(readWhole(longName), garbage);
}

TEST_F(KeyValueStoreTest, FullDiskKeepsValuesInMemoryAndRetriesAtTheNextWriteOut)
{
    // Caps the database at four pages, which stands in for a full disk; SQLite reports reaching
    // the cap as "database or disk is full".
    const StoreFileOptions tiny { .maxPageCount = 4 };
    {
        KeyValueStore store(prefsFile(), tiny);
        store.setInt("Hearts", 5);
        // Gives the file a successful state to fall back on before the oversized value arrives.
        store.flush();
        store.setInt("MyLevel", 12);
        store.setText("AnalyticsData", std::string(200'000, 'x'));
        EXPECT_FALSE(store.writeOut());
        EXPECT_FALSE(store.writeOut());
        EXPECT_EQ(store.getInt("MyLevel"), 12);
        // MyLevel alone is small, but it was written in the same transaction as the long text, so
        // both stay pending for the next attempt.
        EXPECT_EQ(store.pendingCount(), 2u);
        ASSERT_EQ(m_log.count(LogLevel::Warning), 1u) << "a failing disk is reported once, not at every write";
        const std::string& line = m_log.lines().front().text;
        // rfind with start 0 can match only at the beginning, so this checks a prefix and lets the
        // message end in any way.
        EXPECT_EQ(line.rfind("Could not write preferences to " + prefsFile().string() + ": database or disk is full", 0), 0u) << line;
        // The transaction failed whole: the file still holds the state of the last successful write.
        EXPECT_FALSE(KeyValueStore(prefsFile()).hasKey("MyLevel"));

        // Swaps the long text for a short one, so the next write-out fits and takes the waiting
        // MyLevel along.
        store.setText("AnalyticsData", "{}");
        EXPECT_TRUE(store.writeOut());
        EXPECT_TRUE(m_log.contains(LogLevel::Info, "Preferences written to " + prefsFile().string() + " again"));
    }
    const KeyValueStore reopened(prefsFile());
    EXPECT_EQ(reopened.getInt("Hearts"), 5);
    EXPECT_EQ(reopened.getInt("MyLevel"), 12);
    EXPECT_EQ(reopened.getText("AnalyticsData"), "{}");
}

TEST_F(KeyValueStoreTest, RowsOfUnknownTypeAreSkippedWithAWarningAndLeftInTheFile)
{
    {
        KeyValueStore store(prefsFile());
        store.setInt("Hearts", 5);
    }
    // Three different mismatches: a type name the store does not know, an integer above the 32-bit
    // maximum of 2,147,483,647, and a row labelled int that holds text.
    testsupport::executeSql(prefsFile(), "INSERT INTO prefs (key, type, value) VALUES ('Odd', 'blob', x'00ff'), "
                           "('TooBig', 'int', 5000000000), ('Mislabelled', 'int', 'five')");
    {
        KeyValueStore store(prefsFile());
        EXPECT_EQ(store.getInt("Hearts"), 5);
        EXPECT_FALSE(store.hasKey("Odd"));
        EXPECT_FALSE(store.hasKey("TooBig"));
        EXPECT_FALSE(store.hasKey("Mislabelled"));
        EXPECT_EQ(m_log.count(LogLevel::Warning), 3u);
        EXPECT_TRUE(m_log.contains(LogLevel::Warning,
            "Preferences file " + prefsFile().string() + ": skipped key \"Odd\", whose value is of no known type"));
        // Gives the store something to write on closing, so the count below also shows that a
        // write leaves the skipped rows in place.
        store.setInt("Hearts", 4);
    }
    // Counts through SQLite directly, because the store does not show the skipped rows. Four is
    // "Hearts" plus the three odd ones.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefsFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 4);
    // Must come before the close: sqlite3_close refuses with SQLITE_BUSY while a statement is
    // still open.
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// A limited key keeps its number in range both ways it can arrive: from the file, and from a set.
TEST_F(KeyValueStoreTest, LimitedNumbersAreMendedWithAWarningFromTheFileAndFromASet)
{
    {
        // This store has no limits set, so both out-of-range values reach the file unchanged.
        KeyValueStore store(prefsFile());
        store.setInt("MyLevel", 0);
        store.setFloat("Money", std::numeric_limits<float>::infinity());
    }
    KeyValueStore store(prefsFile());
    // limit acts on the value already loaded and also stays in force for later sets of the key.
    store.limit("MyLevel", { 1, 100000 });
    store.limit("Money", { 0, 1e7 });
    // Limiting an absent key must not create it, even though a range is now known for it.
    store.limit("Unset", { 0, 1 });
    EXPECT_EQ(store.getInt("MyLevel"), 1);
    // Infinity is brought down to the upper bound like any other number too large. 10,000,000 is
    // exact in a float, so the equality is reliable.
    EXPECT_EQ(store.getFloat("Money"), 1e7f);
    EXPECT_FALSE(store.hasKey("Unset"));
    EXPECT_TRUE(m_log.contains(LogLevel::Warning, "Preference \"MyLevel\" holds 0, outside 1 to 100000; using 1"));
    EXPECT_TRUE(m_log.contains(LogLevel::Warning, "Preference \"Money\" holds inf, outside 0 to 10000000; using 10000000"));
    EXPECT_EQ(store.pendingCount(), 2u) << "the mended values are written back";

    store.setInt("MyLevel", 100001);
    EXPECT_EQ(store.getInt("MyLevel"), 100000);
    EXPECT_TRUE(m_log.contains(LogLevel::Warning, "Preference \"MyLevel\" set to 100001, outside 1 to 100000; using 100000"));
    // Below the lower bound this time, so the value is raised to 0. It adds the fourth warning:
    // two came from limit and two from sets.
    store.setFloat("Money", -0.5f);
    EXPECT_EQ(store.getFloat("Money"), 0.0f);
    store.setInt("MyLevel", 77);
    EXPECT_EQ(store.getInt("MyLevel"), 77);
    EXPECT_EQ(m_log.count(LogLevel::Warning), 4u) << "a value in range passes without a word";
}
