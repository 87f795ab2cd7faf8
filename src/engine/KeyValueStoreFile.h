// KeyValueStoreFile: where a KeyValueStore keeps its values: opening, loading every row, and writing a batch of
// changes as one step that lands whole or not at all.
//
// This and DatabaseFile (setting a damaged one aside) are all of the store that differs between platforms: on
// the desktop an SQLite file (KeyValueStoreFile.cpp), in the browser one snapshot in the page's storage
// (web/KeyValueStoreFile.cpp); the store itself is the same code on both. It knows nothing of caching or
// retries; the store decides what to do when opening or writing fails. On the desktop keys and texts always
// travel as bound parameters. One connection, used from one thread.
#pragma once

#include "Result.h"
#include "StoredValue.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class StoreFileFailure {
    None,
    CannotOpen, // the file is there but cannot be used: permissions, not a regular file, I/O error, read-only
    Corrupt, // SQLite says so: the file is not a database (SQLITE_NOTADB), or its pages are damaged (SQLITE_CORRUPT)
    Busy, // another process holds it locked; its contents are fine but unknown to us
    CannotCreate, // no file yet and none could be made (read-only or full disk, missing permission)
    // The file reads and the system would let it be written, but SQLite will not write it: its header says a
    // newer SQLite must (a write version past 2). No later write-out could ever succeed.
    WriteRefused,
};

struct StoreFileOptions {
    // Caps the file at this many pages when above zero: lets tests run into a full disk on demand.
    int maxPageCount { 0 };
};

// A change to write: a key with its new value, or a key without one to delete.
struct StoreChange {
    std::string_view key;
    const StoredValue* value { nullptr };
};

class KeyValueStoreFile {
public:
    struct OpenResult {
        std::unique_ptr<KeyValueStoreFile> file;
        std::vector<StoreEntry> entries;
        // Keys whose rows hold a value of no known type or out of range; they stay in the file untouched.
        std::vector<std::string> skippedKeys;
        StoreFileFailure failure { StoreFileFailure::None };
        std::string reason;
        // Opened, after mending something the store should warn about (a write-ahead log from another save
        // set aside); empty otherwise.
        std::string notice;
    };

    // Opens the file, creating it (and its table) when missing, and reads every row.
    static OpenResult open(const std::filesystem::path& path, const StoreFileOptions& options);
    // Reads every row of an existing file without writing anything (no log, no table, no tidying up): for a
    // file that cannot be opened for writing. The result has no file to write through.
    static OpenResult readOnly(const std::filesystem::path& path);

    virtual ~KeyValueStoreFile() = default;
    KeyValueStoreFile(const KeyValueStoreFile&) = delete;
    KeyValueStoreFile& operator=(const KeyValueStoreFile&) = delete;

    // All changes in one transaction: either every one of them reaches the file or none does. On failure the
    // error says why.
    virtual Result<void> write(const std::vector<StoreChange>& changes) = 0;

protected:
    KeyValueStoreFile() = default;
};

}
