// CollectorQueue: the in-house events not yet accepted by the collector, kept in an SQLite file in the data
// directory (in a web page: one item of the page's storage, see web/CollectorQueue.cpp) so that neither a
// crash nor a week offline loses them.
//
// Each event is one row. push() stages it in memory; commit() writes everything staged in one transaction
// (the client commits once a frame, so a frame's events cost one write; write-ahead log, so a killed
// process keeps every committed event, and only a power cut may lose the last moments). An insert id is a
// random origin drawn when the queue opens and a row number counting up from the file's last row: a run's
// ids never repeat an earlier run's, whatever the file lost or holds (a row sent and deleted, a damaged or
// edited file), so a collector can drop a batch it has already counted. The stored body is the event's
// JSON object, insert id included, exactly as it is posted, so a batch sent again in a later run keeps
// its ids.
//
// Bounded: past maxEvents rows (staged and stored together) the oldest are dropped, and commit() reports
// how many. A file SQLite finds damaged, or whose contents cannot be read as a queue, is moved aside
// ("<file>.broken-<n>") and a new queue starts; a file that cannot be used at all leaves the queue in
// memory for this run. Each case is named in open()'s warning text. Texts always travel as bound
// parameters. One thread.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Stages the event; `makeBody` gets the insert id and returns the event's JSON object text.
    template<class MakeBody>
    void push(MakeBody&& makeBody);
    // Writes the staged events; the result is the number of oldest events dropped to stay within the bound.
    // On failure the staged events stay staged for the next commit.
    engine::Result<std::size_t> commit();

    // The oldest events, at most maxEvents of them and at most maxBytes of bodies together (at least one
    // when any is queued and it fits alone).
    engine::Result<std::vector<QueuedEvent>> peek(std::size_t maxEvents, std::size_t maxBytes);
    engine::Result<void> remove(const std::vector<std::int64_t>& rows);
    // Every stored row up to and including `row`: a whole batch taken by peek(), in one statement.
    engine::Result<void> removeThrough(std::int64_t row);
    engine::Result<void> clear();
    void discardStaged() { m_staged.clear(); }

    // Stored and staged.
    std::size_t size() const { return m_size + m_staged.size(); }
    std::size_t staged() const { return m_staged.size(); }
    bool inMemory() const { return m_inMemory; }

private:
    // Where the events are kept: an SQLite database on the desktop (CollectorQueue.cpp), one item of the
    // page's storage in a browser (web/CollectorQueue.cpp).
    struct Storage;

    CollectorQueue(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents);
    static Opened openOnDisk(const std::filesystem::path& file, std::size_t maxEvents);
    static engine::Result<std::unique_ptr<CollectorQueue>> ready(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents);
    engine::Result<void> prepare();
    std::int64_t nextRow() { return ++m_lastRow; }
    engine::Result<std::size_t> dropOldest();
    engine::Error failure(std::string_view what) const;

    std::unique_ptr<Storage> m_storage;
    bool m_inMemory { false };
    std::size_t m_maxEvents { 0 };
    std::size_t m_size { 0 };
    std::int64_t m_lastRow { 0 };
    std::string m_origin;
    std::deque<QueuedEvent> m_staged;
    std::size_t m_droppedStaged { 0 };
};

struct CollectorQueue::Opened {
    std::unique_ptr<CollectorQueue> queue;
    std::optional<std::string> warning;
};

template<class MakeBody>
void CollectorQueue::push(MakeBody&& makeBody)
{
    const std::int64_t row = nextRow();
    std::string insertId = m_origin + "-" + std::to_string(row);
    std::string body = makeBody(insertId);
    if (m_staged.size() >= m_maxEvents) {
        m_staged.pop_front();
        ++m_droppedStaged;
    }
    m_staged.push_back(QueuedEvent { row, std::move(insertId), std::move(body) });
}

}
