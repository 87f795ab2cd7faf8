// CollectorQueue: the in-house events not yet accepted by the collector, kept in an SQLite file in the data
// directory so that neither a crash nor a week offline loses them.
//
// Each event is one row, written in its own transaction when it is pushed (write-ahead log, so a killed
// process keeps every pushed event; only a power cut may lose the last moments). Its insert id is the queue's
// own random origin (made when the file is made) and the row's number, which SQLite never hands out twice:
// unique across restarts, so a collector can drop a batch it has already counted. The stored body is the
// event's JSON object, insert id included, exactly as it is posted.
//
// Bounded: past maxEvents rows the oldest are dropped and pushed() reports how many. A file SQLite finds
// damaged is moved aside ("<file>.broken-<n>") and a new queue starts; a file that cannot be used at all
// leaves the queue in memory for this run. Either way open() says so in its warning text. Texts always
// travel as bound parameters. One thread.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

struct QueuedEvent {
    std::int64_t row { 0 };
    std::string insertId;
    std::string body;
};

class CollectorQueue {
public:
    struct Opened;
    // An empty path keeps the queue in memory.
    static Opened open(const std::filesystem::path& file, std::size_t maxEvents);
    ~CollectorQueue();
    CollectorQueue(const CollectorQueue&) = delete;
    CollectorQueue& operator=(const CollectorQueue&) = delete;

    // Stores the event; `makeBody` gets the insert id and returns the event's JSON object text. The result is
    // the number of oldest events dropped to stay within the bound.
    template<class MakeBody>
    engine::Result<std::size_t> push(MakeBody&& makeBody);

    // The oldest events, at most maxEvents of them and at most maxBytes of bodies together (at least one
    // when any is queued and it fits alone).
    engine::Result<std::vector<QueuedEvent>> peek(std::size_t maxEvents, std::size_t maxBytes);
    engine::Result<void> remove(const std::vector<std::int64_t>& rows);
    engine::Result<void> clear();

    std::size_t size() const { return m_size; }
    const std::string& origin() const { return m_origin; }
    bool inMemory() const { return m_inMemory; }

private:
    CollectorQueue(sqlite3* db, bool inMemory, std::size_t maxEvents);
    engine::Result<void> prepare();
    std::int64_t nextRow() { return ++m_lastRow; }
    engine::Result<std::size_t> insert(std::int64_t row, const std::string& insertId, const std::string& body);
    engine::Result<std::size_t> dropOldest();
    engine::Error failure(std::string_view what) const;

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_insert { nullptr };
    bool m_inMemory { false };
    std::size_t m_maxEvents { 0 };
    std::size_t m_size { 0 };
    std::int64_t m_lastRow { 0 };
    std::string m_origin;
};

struct CollectorQueue::Opened {
    std::unique_ptr<CollectorQueue> queue;
    std::optional<std::string> warning;
};

template<class MakeBody>
engine::Result<std::size_t> CollectorQueue::push(MakeBody&& makeBody)
{
    const std::int64_t row = nextRow();
    std::string insertId = m_origin + "-" + std::to_string(row);
    std::string body = makeBody(insertId);
    return insert(row, insertId, body);
}

}
