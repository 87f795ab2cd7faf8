/*
 * Keeps unsent events in an SQLite table ordered by row number, and falls back to a table in
 * memory when the file cannot be used. open() builds a queue through openOnDisk(), ready() and
 * prepare(), so a queue that is handed out has its counters read and its insert statement
 * prepared. After that commit() moves the staged events into the table, peek() copies the oldest
 * out, and the remove calls delete them once they are settled. m_size mirrors the table's row
 * count and changes only after the database has accepted a change.
 */
#include "sdk/collector/CollectorQueue.h"

#include "sdk/collector/CollectorAnswer.h"

#include "engine/DatabaseFile.h"
#include "engine/RegularFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <random>
#include <system_error>
#include <utility>

namespace sdk {

namespace {

// In WAL mode, synchronous=NORMAL does not sync at each commit: a power cut may lose the last
// events but leaves the database consistent.
constexpr const char* kSchema = "PRAGMA journal_mode=WAL;"
                                "PRAGMA synchronous=NORMAL;"
                                "CREATE TABLE IF NOT EXISTS events(row INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " insert_id TEXT NOT NULL UNIQUE, body TEXT NOT NULL);";

// A statement that finalises itself.
struct Statement {
    // Null when the SQL could not be prepared; finalising null does nothing, and callers test the
    // object before stepping it.
    sqlite3_stmt* handle { nullptr };
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return handle != nullptr; }
};

std::string randomOrigin()
{
    std::random_device device;
    std::array<char, 33> text {};
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < 32; ++i)
        text[i] = kHex[device() & 0xF];
    return std::string(text.data(), 32);
}

// Past this a forged file's numbers would overflow; a real queue takes a million years to get here.
constexpr std::int64_t kRowsUsedUp = 1'000'000'000'000'000'000;

// A row as this queue writes them: what a damaged or edited file could hold otherwise is dropped, never sent.
bool wellFormed(std::string_view insertId, std::string_view body)
{
    // The size test comes before front() and back(), which need a non-empty body. Only the outer
    // braces are checked; the JSON between them is not parsed.
    return !insertId.empty() && insertId.size() <= kMaxInsertIdLength && body.size() >= 2 && body.front() == '{'
        && body.back() == '}';
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    // The text is asked for before its length, so the length is that of the UTF-8 form. NULL gives
    // an empty string, which wellFormed() refuses.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string {};
}

struct OpenAttempt {
    sqlite3* db { nullptr };
    int code { SQLITE_OK };
    std::string message;
};

OpenAttempt openFile(const std::string& name)
{
    OpenAttempt attempt;
    attempt.code = sqlite3_open_v2(name.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (attempt.code == SQLITE_OK) {
        char* error = nullptr;
        // sqlite3_open_v2 does not read the file's content yet; running the schema does, so a file
        // that is no database fails here.
        attempt.code = sqlite3_exec(attempt.db, kSchema, nullptr, nullptr, &error);
        if (error) {
            attempt.message = error;
            sqlite3_free(error);
        }
    } else if (attempt.db) {
        attempt.message = sqlite3_errmsg(attempt.db);
    }
    if (attempt.code != SQLITE_OK) {
        if (attempt.message.empty())
            attempt.message = sqlite3_errstr(attempt.code);
        // SQLite may hand out a connection even when opening failed, and it has to be closed. The
        // message was copied before, since its text belongs to the connection.
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

bool damaged(int code)
{
    // Extended codes keep the primary code in their low byte: 267 & 0xFF is 11, SQLITE_CORRUPT. A
    // locked file or a full disk is not damage, and the file then stays where it is.
    return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT;
}

}

struct CollectorQueue::Storage {
    sqlite3* db { nullptr };
    sqlite3_stmt* insert { nullptr };

    explicit Storage(sqlite3* database)
        : db(database)
    {
    }
    ~Storage()
    {
        // The statement goes first: sqlite3_close() refuses to close a connection that still has
        // one.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
};

CollectorQueue::Opened CollectorQueue::open(const std::filesystem::path& file, std::size_t maxEvents)
{
    Opened opened;
    if (!file.empty()) {
        opened = openOnDisk(file, maxEvents);
        if (opened.queue)
            return opened;
    }
    // Reached with an empty path or after openOnDisk() gave no queue; its warning stays in opened
    // unless this fails too.
    OpenAttempt memory = openFile(":memory:");
    engine::Result<std::unique_ptr<CollectorQueue>> prepared = engine::Error { memory.message };
    if (memory.db)
        prepared = ready(std::make_unique<Storage>(memory.db), true, maxEvents);
    if (!prepared.ok()) {
        opened.warning = "Collector queue cannot be opened even in memory (" + prepared.error() + ")";
        return opened;
    }
    opened.queue = std::move(*prepared);
    return opened;
}

// The file's queue; when what the file holds is damaged, a new queue in its place with the old file kept
// aside. Without a queue, the warning says why the events stay in memory.
CollectorQueue::Opened CollectorQueue::openOnDisk(const std::filesystem::path& file, std::size_t maxEvents)
{
    Opened opened;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    auto cannotUse = [&](const std::string& why) {
        opened.warning = "Collector queue " + file.string() + " cannot be used (" + why
            + "); events are kept in memory for this run only";
        return std::move(opened);
    };
    // SQLite would wait for ever reading a pipe: what is not a regular file is left alone, unopened.
    if (auto why = engine::notARegularFile(file))
        return cannotUse(*why);
    OpenAttempt attempt = openFile(file.string());
    std::string damage;
    if (attempt.db) {
        auto prepared = ready(std::make_unique<Storage>(attempt.db), false, maxEvents);
        if (prepared.ok()) {
            opened.queue = std::move(*prepared);
            return opened;
        }
        // SQLite opened the file, but what it holds cannot be read as a queue: damaged all the same.
        damage = prepared.error();
    } else if (damaged(attempt.code)) {
        damage = attempt.message;
    } else {
        return cannotUse(attempt.message);
    }
    // The damaged file has no open connection by now: openFile() closed its own, and a failed
    // ready() destroyed the queue that held it. It must be out of the way before the next
    // openFile(), which would otherwise open it again.
    const std::filesystem::path aside = engine::brokenFileName(file);
    if (engine::moveDatabase(file, aside))
        return cannotUse(damage);
    engine::keepNewestSetAside(engine::brokenSeries(file));
    attempt = openFile(file.string());
    if (!attempt.db)
        return cannotUse(attempt.message);
    auto prepared = ready(std::make_unique<Storage>(attempt.db), false, maxEvents);
    if (!prepared.ok())
        return cannotUse(prepared.error());
    opened.queue = std::move(*prepared);
    // Here a warning comes together with a queue, so callers have to look at queue, not at
    // warning, to see whether opening worked.
    opened.warning = "Collector queue " + file.string() + " was damaged (" + damage + "); kept as " + aside.filename().string()
        + ", a new queue starts";
    return opened;
}

engine::Result<std::unique_ptr<CollectorQueue>> CollectorQueue::ready(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents)
{
    auto queue = std::unique_ptr<CollectorQueue>(new CollectorQueue(std::move(storage), inMemory, maxEvents));
    if (auto prepared = queue->prepare(); !prepared.ok())
        return engine::Error { prepared.error() };
    return queue;
}

// A limit of 0 becomes 1; otherwise each commit would drop all it had stored.
CollectorQueue::CollectorQueue(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents)
    : m_storage(std::move(storage))
    , m_inMemory(inMemory)
    , m_maxEvents(std::max<std::size_t>(1, maxEvents))
{
}

CollectorQueue::~CollectorQueue() = default;

// sqlite3_errmsg() tells of the connection's latest call, so build the error before a ROLLBACK or
// another call replaces the text.
engine::Error CollectorQueue::failure(std::string_view what) const
{
    return engine::Error { "Collector queue: " + std::string(what) + ": " + sqlite3_errmsg(m_storage->db) };
}

engine::Result<void> CollectorQueue::prepare()
{
    m_origin = randomOrigin();
    {
        Statement last(m_storage->db, "SELECT MAX(row) FROM events");
        if (!last || sqlite3_step(last.handle) != SQLITE_ROW)
            return failure("cannot read its last row");
        // MAX(row) of an empty table is NULL and reads as 0, so row numbers may start over in a
        // later run; the origin is drawn anew for each queue.
        m_lastRow = sqlite3_column_int64(last.handle, 0);
    }
    // For a queue file, this error has openOnDisk() set the file aside like a damaged one.
    if (m_lastRow >= kRowsUsedUp)
        return engine::Error { "Collector queue: its row numbers are used up (row " + std::to_string(m_lastRow) + ")" };
    {
        Statement count(m_storage->db, "SELECT COUNT(*) FROM events");
        if (!count || sqlite3_step(count.handle) != SQLITE_ROW)
            return failure("cannot count its events");
        m_size = static_cast<std::size_t>(sqlite3_column_int64(count.handle, 0));
    }
    if (sqlite3_prepare_v2(m_storage->db, "INSERT INTO events(row, insert_id, body) VALUES(?, ?, ?)", -1, &m_storage->insert, nullptr) != SQLITE_OK)
        return failure("cannot prepare its insert");
    return {};
}

// Stores the staged events in one transaction: when an insert or the COMMIT fails, m_staged is
// left whole and the next call writes the same rows again.
engine::Result<std::size_t> CollectorQueue::commit()
{
    if (m_staged.empty())
        return std::size_t { 0 };
    if (sqlite3_exec(m_storage->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure("cannot store events");
    for (const QueuedEvent& event : m_staged) {
        // A statement takes new bindings only after a reset, also when its last step failed in an
        // earlier commit.
        sqlite3_reset(m_storage->insert);
        sqlite3_bind_int64(m_storage->insert, 1, event.row);
        // SQLITE_STATIC makes SQLite read the strings in place; they live in m_staged until the
        // step is done, and the bindings are cleared before m_staged is.
        sqlite3_bind_text(m_storage->insert, 2, event.insertId.data(), static_cast<int>(event.insertId.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_storage->insert, 3, event.body.data(), static_cast<int>(event.body.size()), SQLITE_STATIC);
        const int code = sqlite3_step(m_storage->insert);
        sqlite3_clear_bindings(m_storage->insert);
        if (code != SQLITE_DONE) {
            auto error = failure("cannot store events");
            sqlite3_exec(m_storage->db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
    }
    if (sqlite3_exec(m_storage->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto error = failure("cannot store events");
        sqlite3_exec(m_storage->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    m_size += m_staged.size();
    m_staged.clear();
    std::size_t dropped = std::exchange(m_droppedStaged, 0);
    if (m_size <= m_maxEvents)
        return dropped;
    // With a limit of 100 and 95 stored, a commit of 8 makes 103 and drops the 3 oldest.
    auto older = dropOldest();
    if (!older.ok())
        return engine::Error { older.error() };
    return dropped + *older;
}

engine::Result<std::size_t> CollectorQueue::dropOldest()
{
    // Needs m_size above m_maxEvents, or the unsigned difference wraps. The rows may belong to a
    // batch in flight; removing them again later finds nothing to delete.
    const std::size_t excess = m_size - m_maxEvents;
    Statement drop(m_storage->db, "DELETE FROM events WHERE row IN (SELECT row FROM events ORDER BY row LIMIT ?)");
    if (!drop)
        return failure("cannot drop its oldest events");
    sqlite3_bind_int64(drop.handle, 1, static_cast<sqlite3_int64>(excess));
    if (sqlite3_step(drop.handle) != SQLITE_DONE)
        return failure("cannot drop its oldest events");
    const auto dropped = static_cast<std::size_t>(sqlite3_changes(m_storage->db));
    m_size -= std::min(m_size, dropped);
    return dropped;
}

engine::Result<std::vector<QueuedEvent>> CollectorQueue::peek(std::size_t maxEvents, std::size_t maxBytes)
{
    std::vector<QueuedEvent> events;
    // Noted during the SELECT and deleted after the block, when that statement is finalised. Such
    // rows count against the LIMIT, so the result can be short or empty while more rows wait.
    std::vector<std::int64_t> damagedRows;
    {
        Statement select(m_storage->db, "SELECT row, insert_id, body FROM events ORDER BY row LIMIT ?");
        if (!select)
            return failure("cannot read its events");
        sqlite3_bind_int64(select.handle, 1, static_cast<sqlite3_int64>(maxEvents));
        // With maxBytes 100 and bodies of 60, 30 and 20 bytes the sum goes 61, 92 and would be
        // 113, so two are given out. The first is taken whatever its size, so a large event cannot
        // block the queue.
        std::size_t bytes = 0;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(select.handle)) == SQLITE_ROW) {
            QueuedEvent event { sqlite3_column_int64(select.handle, 0), columnText(select.handle, 1), columnText(select.handle, 2) };
            if (!wellFormed(event.insertId, event.body)) {
                damagedRows.push_back(event.row);
                continue;
            }
            // A comma between bodies, and the batch's own brackets, count too.
            if (!events.empty() && bytes + event.body.size() + 1 > maxBytes)
                break;
            bytes += event.body.size() + 1;
            events.push_back(std::move(event));
        }
        // Leaving the loop by break keeps code at SQLITE_ROW, so both values are a normal end.
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            return failure("cannot read its events");
    }
    if (!damagedRows.empty()) {
        if (auto removed = remove(damagedRows); !removed.ok())
            return engine::Error { removed.error() };
    }
    return events;
}

engine::Result<void> CollectorQueue::remove(const std::vector<std::int64_t>& rows)
{
    if (rows.empty())
        return {};
    sqlite3_exec(m_storage->db, "BEGIN", nullptr, nullptr, nullptr);
    Statement drop(m_storage->db, "DELETE FROM events WHERE row = ?");
    if (!drop) {
        sqlite3_exec(m_storage->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure("cannot remove sent events");
    }
    std::size_t removed = 0;
    for (std::int64_t row : rows) {
        sqlite3_reset(drop.handle);
        sqlite3_bind_int64(drop.handle, 1, row);
        if (sqlite3_step(drop.handle) != SQLITE_DONE) {
            auto error = failure("cannot remove sent events");
            sqlite3_exec(m_storage->db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
        // A row already gone adds 0, so m_size falls by what was deleted and not by rows.size().
        removed += static_cast<std::size_t>(sqlite3_changes(m_storage->db));
    }
    if (sqlite3_exec(m_storage->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto error = failure("cannot remove sent events");
        sqlite3_exec(m_storage->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    m_size -= std::min(m_size, removed);
    return {};
}

// A single statement is atomic by itself, so no BEGIN is needed. Use it only for a batch that
// began at the oldest row, as peek() gives; otherwise unsent events below row would go too.
engine::Result<void> CollectorQueue::removeThrough(std::int64_t row)
{
    Statement drop(m_storage->db, "DELETE FROM events WHERE row <= ?");
    if (!drop)
        return failure("cannot remove sent events");
    sqlite3_bind_int64(drop.handle, 1, row);
    if (sqlite3_step(drop.handle) != SQLITE_DONE)
        return failure("cannot remove sent events");
    const auto removed = static_cast<std::size_t>(sqlite3_changes(m_storage->db));
    m_size -= std::min(m_size, removed);
    return {};
}

engine::Result<void> CollectorQueue::clear()
{
    if (sqlite3_exec(m_storage->db, "DELETE FROM events", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure("cannot be emptied");
    // m_lastRow is not reset, and staged events are not touched: the client drops those with
    // discardStaged() first.
    m_size = 0;
    return {};
}

}
