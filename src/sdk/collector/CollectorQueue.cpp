#include "sdk/collector/CollectorQueue.h"

#include "sdk/collector/CollectorAnswer.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <random>
#include <system_error>
#include <utility>

namespace sdk {

namespace {

constexpr const char* kSchema = "PRAGMA journal_mode=WAL;"
                                "PRAGMA synchronous=NORMAL;"
                                "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                "CREATE TABLE IF NOT EXISTS events(row INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " insert_id TEXT NOT NULL UNIQUE, body TEXT NOT NULL);";

// A statement that finalises itself.
struct Statement {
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

bool validOrigin(std::string_view origin)
{
    return origin.size() == 32 && std::all_of(origin.begin(), origin.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// A row as this queue writes them: what a damaged or edited file could hold otherwise is dropped, never sent.
bool wellFormed(std::string_view insertId, std::string_view body)
{
    return !insertId.empty() && insertId.size() <= kMaxInsertIdLength && body.size() >= 2 && body.front() == '{'
        && body.back() == '}';
}

std::string columnText(sqlite3_stmt* statement, int column)
{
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
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

bool damaged(int code)
{
    return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT;
}

std::filesystem::path asideName(const std::filesystem::path& file)
{
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored))
            return candidate;
    }
}

}

CollectorQueue::Opened CollectorQueue::open(const std::filesystem::path& file, std::size_t maxEvents)
{
    Opened opened;
    if (!file.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        OpenAttempt attempt = openFile(file.string());
        std::optional<std::string> damage;
        if (attempt.db) {
            if (auto prepared = ready(attempt.db, false, maxEvents); prepared.ok()) {
                opened.queue = std::move(prepared->queue);
                opened.warning = std::move(prepared->note);
                return opened;
            } else {
                // SQLite opened the file, but what it holds cannot be read as a queue: damaged all the same.
                damage = prepared.error();
            }
        } else if (damaged(attempt.code)) {
            damage = attempt.message;
        }
        if (damage) {
            const std::filesystem::path aside = asideName(file);
            std::error_code moved;
            std::filesystem::rename(file, aside, moved);
            if (!moved) {
                opened.warning = "Collector queue " + file.string() + " was damaged (" + *damage + "); kept as "
                    + aside.filename().string() + ", a new queue starts";
                attempt = openFile(file.string());
                if (attempt.db) {
                    if (auto prepared = ready(attempt.db, false, maxEvents); prepared.ok()) {
                        opened.queue = std::move(prepared->queue);
                        return opened;
                    } else {
                        attempt.message = prepared.error();
                    }
                }
            } else {
                attempt.message = *damage;
            }
        }
        opened.warning = "Collector queue " + file.string() + " cannot be used (" + attempt.message
            + "); events are kept in memory for this run only";
    }
    OpenAttempt memory = openFile(":memory:");
    if (!memory.db) {
        opened.warning = "Collector queue cannot be opened even in memory (" + memory.message + ")";
        return opened;
    }
    auto prepared = ready(memory.db, true, maxEvents);
    if (!prepared.ok()) {
        opened.warning = "Collector queue cannot be opened even in memory (" + prepared.error() + ")";
        return opened;
    }
    opened.queue = std::move(prepared->queue);
    return opened;
}

engine::Result<CollectorQueue::Prepared> CollectorQueue::ready(sqlite3* db, bool inMemory, std::size_t maxEvents)
{
    auto queue = std::unique_ptr<CollectorQueue>(new CollectorQueue(db, inMemory, maxEvents));
    auto note = queue->prepare();
    if (!note.ok())
        return engine::Error { note.error() };
    return Prepared { std::move(queue), std::move(*note) };
}

CollectorQueue::CollectorQueue(sqlite3* db, bool inMemory, std::size_t maxEvents)
    : m_db(db)
    , m_inMemory(inMemory)
    , m_maxEvents(std::max<std::size_t>(1, maxEvents))
{
}

CollectorQueue::~CollectorQueue()
{
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
}

engine::Error CollectorQueue::failure(std::string_view what) const
{
    return engine::Error { "Collector queue: " + std::string(what) + ": " + sqlite3_errmsg(m_db) };
}

engine::Result<std::optional<std::string>> CollectorQueue::prepare()
{
    {
        Statement select(m_db, "SELECT value FROM meta WHERE key = 'origin'");
        if (!select)
            return failure("cannot read its origin");
        if (sqlite3_step(select.handle) == SQLITE_ROW)
            m_origin = columnText(select.handle, 0);
    }
    auto numbering = lastRow();
    if (!numbering.ok())
        return engine::Error { numbering.error() };
    m_lastRow = numbering->row;
    if (m_lastRow >= kRowsUsedUp)
        return engine::Error { "Collector queue: its row numbers are used up (row " + std::to_string(m_lastRow) + ")" };
    std::optional<std::string> note;
    const bool renumber = validOrigin(m_origin) && !numbering->trusted;
    if (!validOrigin(m_origin) || renumber) {
        // A new origin makes every new insert id one the file cannot already hold, whatever its numbers say.
        m_origin = randomOrigin();
        Statement store(m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES('origin', ?)");
        if (!store)
            return failure("cannot store its origin");
        sqlite3_bind_text(store.handle, 1, m_origin.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(store.handle) != SQLITE_DONE)
            return failure("cannot store its origin");
        if (renumber)
            note = "Collector queue: its row numbers do not cover the insert ids it holds; new events take a new origin";
    }
    {
        Statement count(m_db, "SELECT COUNT(*) FROM events");
        if (!count || sqlite3_step(count.handle) != SQLITE_ROW)
            return failure("cannot count its events");
        m_size = static_cast<std::size_t>(sqlite3_column_int64(count.handle, 0));
    }
    if (sqlite3_prepare_v2(m_db, "INSERT INTO events(row, insert_id, body) VALUES(?, ?, ?)", -1, &m_insert, nullptr) != SQLITE_OK)
        return failure("cannot prepare its insert");
    return note;
}

engine::Result<CollectorQueue::Numbering> CollectorQueue::lastRow() const
{
    Numbering numbering;
    {
        // The largest row ever handed out, deleted or not, so that no insert id comes twice. Without a
        // readable sequence the numbers of deleted rows are unknown, and the origin must change.
        Statement last(m_db, "SELECT MAX(seq) FROM (SELECT seq FROM sqlite_sequence WHERE name = 'events' UNION ALL SELECT MAX(row) FROM events)");
        if (last && sqlite3_step(last.handle) == SQLITE_ROW) {
            numbering.row = sqlite3_column_int64(last.handle, 0);
        } else {
            numbering.trusted = false;
            Statement fallback(m_db, "SELECT MAX(row) FROM events");
            if (!fallback || sqlite3_step(fallback.handle) != SQLITE_ROW)
                return failure("cannot read its last row");
            numbering.row = sqlite3_column_int64(fallback.handle, 0);
        }
    }
    if (!validOrigin(m_origin) || !numbering.trusted)
        return numbering;
    // An edited or damaged row can hold an id of this origin numbered past every row: the next rows would
    // hand it out again, and the file's unique ids would refuse every commit from then on.
    Statement ahead(m_db, "SELECT 1 FROM events WHERE substr(insert_id, 1, 33) = ?1 AND length(insert_id) BETWEEN 34 AND 51"
                          " AND substr(insert_id, 34) NOT GLOB '*[^0-9]*' AND CAST(substr(insert_id, 34) AS INTEGER) > ?2 LIMIT 1");
    if (!ahead)
        return failure("cannot read its insert ids");
    const std::string prefix = m_origin + "-";
    sqlite3_bind_text(ahead.handle, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(ahead.handle, 2, numbering.row);
    const int code = sqlite3_step(ahead.handle);
    if (code == SQLITE_ROW)
        numbering.trusted = false;
    else if (code != SQLITE_DONE)
        return failure("cannot read its insert ids");
    return numbering;
}

engine::Result<std::size_t> CollectorQueue::commit()
{
    if (m_staged.empty())
        return std::size_t { 0 };
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure("cannot store events");
    for (const QueuedEvent& event : m_staged) {
        sqlite3_reset(m_insert);
        sqlite3_bind_int64(m_insert, 1, event.row);
        sqlite3_bind_text(m_insert, 2, event.insertId.data(), static_cast<int>(event.insertId.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_insert, 3, event.body.data(), static_cast<int>(event.body.size()), SQLITE_STATIC);
        const int code = sqlite3_step(m_insert);
        sqlite3_clear_bindings(m_insert);
        if (code != SQLITE_DONE) {
            auto error = failure("cannot store events");
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto error = failure("cannot store events");
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    m_size += m_staged.size();
    m_staged.clear();
    std::size_t dropped = std::exchange(m_droppedStaged, 0);
    if (m_size <= m_maxEvents)
        return dropped;
    auto older = dropOldest();
    if (!older.ok())
        return engine::Error { older.error() };
    return dropped + *older;
}

engine::Result<std::size_t> CollectorQueue::dropOldest()
{
    const std::size_t excess = m_size - m_maxEvents;
    Statement drop(m_db, "DELETE FROM events WHERE row IN (SELECT row FROM events ORDER BY row LIMIT ?)");
    if (!drop)
        return failure("cannot drop its oldest events");
    sqlite3_bind_int64(drop.handle, 1, static_cast<sqlite3_int64>(excess));
    if (sqlite3_step(drop.handle) != SQLITE_DONE)
        return failure("cannot drop its oldest events");
    const auto dropped = static_cast<std::size_t>(sqlite3_changes(m_db));
    m_size -= std::min(m_size, dropped);
    return dropped;
}

engine::Result<std::vector<QueuedEvent>> CollectorQueue::peek(std::size_t maxEvents, std::size_t maxBytes)
{
    std::vector<QueuedEvent> events;
    std::vector<std::int64_t> damagedRows;
    {
        Statement select(m_db, "SELECT row, insert_id, body FROM events ORDER BY row LIMIT ?");
        if (!select)
            return failure("cannot read its events");
        sqlite3_bind_int64(select.handle, 1, static_cast<sqlite3_int64>(maxEvents));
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
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    Statement drop(m_db, "DELETE FROM events WHERE row = ?");
    if (!drop) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure("cannot remove sent events");
    }
    std::size_t removed = 0;
    for (std::int64_t row : rows) {
        sqlite3_reset(drop.handle);
        sqlite3_bind_int64(drop.handle, 1, row);
        if (sqlite3_step(drop.handle) != SQLITE_DONE) {
            auto error = failure("cannot remove sent events");
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
        removed += static_cast<std::size_t>(sqlite3_changes(m_db));
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto error = failure("cannot remove sent events");
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }
    m_size -= std::min(m_size, removed);
    return {};
}

engine::Result<void> CollectorQueue::removeThrough(std::int64_t row)
{
    Statement drop(m_db, "DELETE FROM events WHERE row <= ?");
    if (!drop)
        return failure("cannot remove sent events");
    sqlite3_bind_int64(drop.handle, 1, row);
    if (sqlite3_step(drop.handle) != SQLITE_DONE)
        return failure("cannot remove sent events");
    const auto removed = static_cast<std::size_t>(sqlite3_changes(m_db));
    m_size -= std::min(m_size, removed);
    return {};
}

engine::Result<void> CollectorQueue::clear()
{
    if (sqlite3_exec(m_db, "DELETE FROM events", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure("cannot be emptied");
    m_size = 0;
    return {};
}

}
