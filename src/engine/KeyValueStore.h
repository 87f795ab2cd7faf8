// KeyValueStore: the player's persistent integers, floats and texts by key, cached in memory, kept in SQLite.
//
// Every key lives in memory from the start; reads never touch the disk. Sets mark keys as changed; a write-out
// puts every changed and deleted key into the file in one transaction, so the file always holds one whole
// written state, even after the process is killed. The engine calls writeOut() when the application is paused,
// at every scene change and at quit; flush() is the game's "write now".
//
// Limits and choices:
// - Values are typed. A getter for another type than the one stored returns its default and warns once per key.
// - Without a loop calling beginFrame() every flush writes at once. With one, a frame spends at most one
//   transaction on flushes: a second flush in the same frame is written at the start of the next frame.
// - Only a file SQLite itself finds damaged (not a database, or pages its check refuses) is moved aside, once
//   per run, as "<file>.broken-<n>" (never deleted), and the store starts empty. If it cannot even be moved,
//   the store keeps values in memory only for this run rather than write over data it could not read.
// - A disk that fails is not a damaged file. A file that cannot be opened for writing (read-only directory,
//   file-size limit, I/O error) is read read-only and play goes on from its values; one that cannot be read
//   at all (no permission, not a regular file) stays where it is, untouched, and this run keeps its values in
//   memory only. Either way one warning says so.
// - A file SQLite reads but will never write (its header asks for a newer SQLite to write it) is damaged too,
//   only readable: its values are carried into a new file, written at once, and it is moved aside as above.
// - A failed write (read-only or full disk, file-size limit, I/O error) keeps the changes pending, warns once,
//   and is tried again at the next write-out; a transaction reaches the file whole or not at all.
// - A key may be given a valid range (limit()): a number outside it, whether read from the file or set, is
//   replaced by the nearest one inside (NaN by the lowest) with a warning naming the key and the value, so
//   nothing downstream sees a level 0 or a balance of infinity. The store knows no keys; the game names them.
// - Another process writing the same file at the same time is not merged in; the last writer of a key wins.
// - One thread.
#pragma once

#include "KeyValueStoreFile.h"
#include "Result.h"
#include "StoredValue.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The valid range of a stored number, both ends included.
struct ValueRange {
    double lowest;
    double highest;
};

class KeyValueStore {
public:
    // In memory only: for tests and for worlds that keep nothing.
    KeyValueStore();
    // Loads the file, or starts empty if it is missing (it is created at the first write-out).
    explicit KeyValueStore(std::filesystem::path file, StoreFileOptions options = {});
    // Writes out pending changes, so a store that goes away loses nothing.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getText(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    std::optional<ValueType> typeOf(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setText(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    // From now on `key`'s number stays within `range`; a value it holds now is mended at once.
    void limit(std::string_view key, ValueRange range);

    // The game's "write now"; see the frame rule above.
    void flush();
    // Writes every pending change at once. On failure the changes stay pending and the error says why.
    Result<void> writeOut();
    // Called by the loop at the start of each frame; writes a flush that was held back from the frame before.
    void beginFrame();

    // Every key with its value, sorted by key.
    std::vector<StoreEntry> entries() const;
    std::size_t size() const { return m_values.size(); }
    std::size_t pendingCount() const { return m_pending.size(); }
    // Empty for a store in memory only.
    const std::optional<std::filesystem::path>& file() const { return m_path; }
    // Where an unreadable file was moved at start, if it was.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return m_movedAsideTo; }
    // False when the store is in memory only, by choice or because its file could not be used.
    bool isPersistent() const { return m_path.has_value() && !m_blocked; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view> {}(key); }
    };
    using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    template<class T>
    const T* find(std::string_view key, ValueType wanted) const;
    void set(std::string_view key, StoredValue value);
    StoredValue withinRange(std::string_view key, StoredValue value, std::string_view how) const;
    void markPending(std::string_view key);
    bool openFile(bool mayMoveAside = true);
    void takeEntries(std::vector<StoreEntry>& entries);
    void readWithoutWriting(const KeyValueStoreFile::OpenResult& failed);
    void setAside(const KeyValueStoreFile::OpenResult& result);
    void carryIntoNewFile(const KeyValueStoreFile::OpenResult& result);
    void reportWriteFailure(std::string_view reason);
    Result<void> writePending();

    ValueMap m_values;
    KeySet m_pending; // changed or deleted since the last successful write-out
    std::unordered_map<std::string, ValueRange, KeyHash, std::equal_to<>> m_ranges;
    mutable KeySet m_warnedKeys;
    std::optional<std::filesystem::path> m_path;
    std::optional<std::filesystem::path> m_movedAsideTo;
    StoreFileOptions m_options;
    std::unique_ptr<KeyValueStoreFile> m_file;
    bool m_blocked { false }; // the file could not be read and could not be moved: never write over it
    bool m_failing { false }; // the last write-out failed (warned once until one succeeds)
    std::string m_lastFailure;
    bool m_frameGate { false };
    bool m_wroteThisFrame { false };
    bool m_flushHeld { false };
};

}
