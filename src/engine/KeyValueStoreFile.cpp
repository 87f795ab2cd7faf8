#include "KeyValueStoreFile.h"
#include "DatabaseFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <random>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// WITHOUT ROWID keeps the rows in the key's own b-tree, so loading every row also reads every page that holds
// data, and damage shows up at start rather than in the middle of a game. The value column has no declared
// type, so SQLite keeps each value in the storage class it was bound with; the type column says what the game
// meant it to be.
constexpr const char* CreateTable
    = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* SelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* Upsert = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* Delete = "DELETE FROM prefs WHERE key = ?1";
// The save's own id, made once with the file, and a count every write-out raises: so every commit puts the
// page that holds the id into the write-ahead log, and a log from another save shows that save's id.
constexpr const char* CreateStamp = "CREATE TABLE IF NOT EXISTS save (id TEXT NOT NULL, writes INTEGER NOT NULL)";
constexpr const char* GiveId = "INSERT INTO save (id, writes) SELECT ?1, 0 WHERE NOT EXISTS (SELECT 1 FROM save)";
constexpr const char* SelectId = "SELECT id FROM save LIMIT 1";
constexpr const char* Stamp = "UPDATE save SET writes = writes + 1";

// A write from the game may wait this long for another process (the prefs command, say) to finish its own.
constexpr int BusyTimeoutMs = 100;

StoreFileFailure classify(int code, bool existed)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StoreFileFailure::Corrupt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFileFailure::Busy;
    default:
        return existed ? StoreFileFailure::CannotOpen : StoreFileFailure::CannotCreate;
    }
}

std::string_view columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string_view();
}

std::optional<StoredValue> readValue(sqlite3_stmt* row)
{
    const auto type = valueTypeFromString(columnText(row, 1));
    const int storage = sqlite3_column_type(row, 2);
    if (type == ValueType::Int && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return StoredValue(static_cast<std::int32_t>(value));
    }
    if (type == ValueType::Float && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        return StoredValue(static_cast<float>(sqlite3_column_double(row, 2)));
    if (type == ValueType::Text && storage == SQLITE_TEXT)
        return StoredValue(std::string(columnText(row, 2)));
    return std::nullopt;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int code() const { return m_code; }
    sqlite3_stmt* get() const { return m_statement; }
    int step() { return m_code = sqlite3_step(m_statement); }

private:
    sqlite3_stmt* m_statement { nullptr };
    int m_code { SQLITE_OK };
};

using OpenResult = KeyValueStoreFile::OpenResult;

OpenResult failed(StoreFileFailure failure, std::string reason)
{
    OpenResult result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

std::string errorText(sqlite3* db)
{
    return fmt::format("{} (SQLite code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

// Returns the failure found by SQLite's own structural check, if any. The full check, not the quick one: the
// quick one does not look at the order of the keys, and rows out of order hide a key from the lookup of a
// later write, which then adds the key a second time and reads back the old value. The file is a few pages.
std::optional<OpenResult> checkIntegrity(sqlite3* db, bool existed)
{
    Statement check(db, "PRAGMA integrity_check(1)");
    if (check.code() != SQLITE_OK || check.step() != SQLITE_ROW)
        return failed(classify(sqlite3_extended_errcode(db), existed), errorText(db));
    const std::string_view verdict = columnText(check.get(), 0);
    if (verdict != "ok")
        return failed(StoreFileFailure::Corrupt, fmt::format("integrity check: {}", verdict));
    return std::nullopt;
}

// Write-ahead log with synchronous=NORMAL: a commit appends to the log and returns without waiting for the
// disk; the log is synced only when it is copied back into the main file. A process that dies at any moment
// (crash, kill -9) loses nothing that was committed, since the committed frames are already in the kernel's
// page cache, and a half-written transaction is ignored on the next open. Only a power cut or kernel crash
// can lose the last few commits, and even then the file holds an earlier state whole. FULL would add a
// disk sync to every commit, several milliseconds on ordinary disks, for protection the game does not need.
void applySettings(sqlite3* db, const StoreFileOptions& options)
{
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (options.maxPageCount > 0) {
        const std::string limit = fmt::format("PRAGMA max_page_count = {}", options.maxPageCount);
        sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
    }
}

// Looks at the file before SQLite does: SQLite treats a stranger's file as a database it may tidy up (it
// deletes a write-ahead log it does not recognise as its own), and that log may be the very thing someone
// needs to recover a broken file.
std::optional<OpenResult> checkHeader(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return failed(StoreFileFailure::CannotOpen, error ? error.message() : "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failed(StoreFileFailure::CannotOpen, std::strerror(errno));
    static constexpr std::string_view magic("SQLite format 3\0", 16);
    char header[16] {};
    in.read(header, sizeof header);
    const auto length = static_cast<std::size_t>(in.gcount());
    if (length == 0)
        return std::nullopt; // an empty file is an empty database
    if (std::string_view(header, length) != magic)
        return failed(StoreFileFailure::Corrupt, "file is not a database");
    return std::nullopt;
}

// SQLite opens a file read-only, without a word, when the system will not let it write the file (its
// permissions, a read-only disk) or when the file's own header asks for a newer SQLite to write it. The first
// may pass; the second never will. Called after the first read, which is when SQLite looks at the header.
std::optional<OpenResult> checkWritable(sqlite3* db, const std::filesystem::path& path)
{
    if (sqlite3_db_readonly(db, "main") != 1)
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(StoreFileFailure::CannotOpen, std::string("opened read-only: ") + std::strerror(errno));
    ::close(fd);
    return failed(StoreFileFailure::WriteRefused, "SQLite opens it read-only: its header asks for a newer SQLite to write it");
}

bool loadRows(sqlite3* db, OpenResult& result)
{
    Statement select(db, SelectAll);
    if (select.code() != SQLITE_OK)
        return false;
    while (select.step() == SQLITE_ROW) {
        std::string key(columnText(select.get(), 0));
        if (auto value = readValue(select.get()))
            result.entries.push_back({ std::move(key), std::move(*value) });
        else
            result.skippedKeys.push_back(std::move(key));
    }
    return select.code() == SQLITE_DONE;
}

std::string fileUri(const std::filesystem::path& path, bool immutable);

std::string newSaveId()
{
    std::random_device random;
    return fmt::format("{:08x}{:08x}", random(), random());
}

// Looks first, so that opening a file that has its id writes nothing.
bool giveId(sqlite3* db)
{
    if (Statement select(db, SelectId); select.code() == SQLITE_OK && select.step() == SQLITE_ROW)
        return true;
    if (sqlite3_exec(db, CreateStamp, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    Statement give(db, GiveId);
    const std::string id = newSaveId();
    sqlite3_bind_text(give.get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    return give.code() == SQLITE_OK && give.step() == SQLITE_DONE;
}

// The save's id as a reader sees it: with the write-ahead log, or from the main file alone (immutable, which
// reads no log). None for a file without one (made before ids, or whose first commit is still in its log).
std::optional<std::string> saveIdOf(const std::filesystem::path& path, bool withLog)
{
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(fileUri(path, !withLog).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, void (*)(sqlite3*)> db(raw, [](sqlite3* d) { sqlite3_close(d); });
    if (code != SQLITE_OK)
        return std::nullopt;
    Statement select(raw, SelectId);
    if (select.code() != SQLITE_OK || select.step() != SQLITE_ROW)
        return std::nullopt;
    return std::string(columnText(select.get(), 0));
}

// A write-ahead log left by a kill holds the last commits, which the next open replays into the file. One
// from another save (a file restored from a copy beside the log of the save it replaced, say) would replay
// that save's values instead, without a word. Its commits carry that save's id, which the main file alone
// does not: such a log is moved aside (never deleted) before the file is opened, and the file is read as its
// own last checkpoint left it. Only readers look, so nothing is folded in while looking.
std::optional<std::string> setAsideForeignLog(const std::filesystem::path& path)
{
    std::filesystem::path log = path;
    log += "-wal";
    std::error_code error;
    if (std::filesystem::file_size(log, error) == 0 || error)
        return std::nullopt;
    const std::optional<std::string> own = saveIdOf(path, false);
    if (!own)
        return std::nullopt;
    const std::optional<std::string> replayed = saveIdOf(path, true);
    if (!replayed || *replayed == *own)
        return std::nullopt;
    const SetAsideSeries series { log.parent_path(), log.filename().string() + ".foreign-", "" };
    const std::filesystem::path aside = nextSetAsideName(series);
    std::filesystem::rename(log, aside, error);
    if (error)
        return fmt::format("its write-ahead log holds another save ({} where the file is {}) and could not be moved aside ({})",
            *replayed, *own, error.message());
    std::filesystem::path index = path;
    index += "-shm";
    std::filesystem::remove(index, error); // the log's index, made again from the log there is now
    keepNewestSetAside(series);
    return fmt::format("its write-ahead log held another save ({} where the file is {}); moved it to {} and read the file "
                       "as its own last write-out left it",
        *replayed, *own, aside.string());
}

// "file:" and the path with every byte a URI could read otherwise escaped, for sqlite3_open_v2's URI form.
std::string fileUri(const std::filesystem::path& path, bool immutable)
{
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c))
            uri += c;
        else
            uri += fmt::format("%{:02X}", byte);
    }
    return immutable ? uri + "?immutable=1" : uri;
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The desktop's store file: one SQLite connection with the two statements a write-out needs.
class SqliteFile final : public KeyValueStoreFile {
public:
    explicit SqliteFile(sqlite3* db);
    ~SqliteFile() override;
    bool prepare(std::string& error);
    Result<void> write(const std::vector<StoreChange>& changes) override;

private:
    Result<void> writeRows(const std::vector<StoreChange>& changes);
    bool execute(const char* sql);
    std::string lastError() const;

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    sqlite3_stmt* m_delete { nullptr };
    sqlite3_stmt* m_stamp { nullptr };
};

}

OpenResult KeyValueStoreFile::readOnly(const std::filesystem::path& path)
{
    if (auto failure = checkHeader(path))
        return std::move(*failure);
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 && !error)
        return {}; // an empty file is an empty database
    OpenResult last;
    // First as an ordinary reader, which sees a write-ahead log left by a killed run; then, where the log's
    // index cannot be made (a read-only directory with no log in it, so nothing to miss), as an unchanging file.
    for (const bool immutable : { false, true }) {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(fileUri(path, immutable).c_str(), &raw,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
        if (code != SQLITE_OK) {
            last = failed(classify(code, true), errorText(raw));
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        if (auto failure = checkIntegrity(raw, true)) {
            last = std::move(*failure);
            if (last.failure == StoreFileFailure::Corrupt)
                return last;
            continue;
        }
        OpenResult result;
        if (loadRows(raw, result))
            return result;
        last = failed(classify(sqlite3_extended_errcode(raw), true), errorText(raw));
    }
    return last;
}

OpenResult KeyValueStoreFile::open(const std::filesystem::path& path, const StoreFileOptions& options)
{
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (!existed && path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::string notice;
    if (existed) {
        if (auto failure = checkHeader(path))
            return std::move(*failure);
        notice = setAsideForeignLog(path).value_or("");
    }

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    auto file = std::make_unique<SqliteFile>(raw);
    if (code != SQLITE_OK)
        return failed(classify(code, existed), errorText(raw));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);

    if (auto failure = checkIntegrity(raw, existed))
        return std::move(*failure);
    if (auto failure = checkWritable(raw, path))
        return std::move(*failure);
    applySettings(raw, options);
    if (sqlite3_exec(raw, CreateTable, nullptr, nullptr, nullptr) != SQLITE_OK || !giveId(raw))
        return failed(classify(sqlite3_extended_errcode(raw), false), errorText(raw));

    OpenResult result;
    if (!loadRows(raw, result) || !file->prepare(result.reason))
        return failed(classify(sqlite3_extended_errcode(raw), existed), errorText(raw));
    result.file = std::move(file);
    result.notice = std::move(notice);
    return result;
}

SqliteFile::SqliteFile(sqlite3* db)
    : m_db(db)
{
}

SqliteFile::~SqliteFile()
{
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_stamp);
    // Closing the last connection folds the write-ahead log back into the main file and removes it.
    sqlite3_close(m_db);
}

bool SqliteFile::prepare(std::string& error)
{
    if (sqlite3_prepare_v3(m_db, Upsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v3(m_db, Delete, -1, SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr) != SQLITE_OK
        || sqlite3_prepare_v3(m_db, Stamp, -1, SQLITE_PREPARE_PERSISTENT, &m_stamp, nullptr) != SQLITE_OK) {
        error = errorText(m_db);
        return false;
    }
    return true;
}

Result<void> SqliteFile::write(const std::vector<StoreChange>& changes)
{
    if (!execute("BEGIN IMMEDIATE"))
        return Error { lastError() };
    Result<void> written = writeRows(changes);
    if (written && !execute("COMMIT"))
        written = Error { lastError() };
    if (!written && !sqlite3_get_autocommit(m_db))
        execute("ROLLBACK");
    return written;
}

Result<void> SqliteFile::writeRows(const std::vector<StoreChange>& changes)
{
    for (const StoreChange& change : changes) {
        sqlite3_stmt* statement = change.value ? m_upsert : m_delete;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (change.value) {
            const std::string_view type = toString(typeOf(*change.value));
            sqlite3_bind_text(statement, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
            if (const auto* integer = std::get_if<std::int32_t>(change.value))
                sqlite3_bind_int(statement, 3, *integer);
            else if (const auto* real = std::get_if<float>(change.value))
                sqlite3_bind_double(statement, 3, static_cast<double>(*real));
            else {
                const std::string& text = std::get<std::string>(*change.value);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::string error = lastError();
            sqlite3_reset(statement);
            return Error { std::move(error) };
        }
        sqlite3_reset(statement);
    }
    sqlite3_reset(m_stamp);
    if (sqlite3_step(m_stamp) != SQLITE_DONE) {
        std::string error = lastError();
        sqlite3_reset(m_stamp);
        return Error { std::move(error) };
    }
    sqlite3_reset(m_stamp);
    return {};
}

bool SqliteFile::execute(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteFile::lastError() const
{
    return errorText(m_db);
}

}
