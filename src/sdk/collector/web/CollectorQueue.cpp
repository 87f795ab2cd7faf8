// The collector's queue in a web page: the stored events in memory and, after every change, the whole queue
// as one item of the page's storage (QueueSnapshot), which a write replaces whole or not at all. Storage
// holds a few megabytes for the whole page, so besides the count bound the stored events keep within
// kMostStoredBytes, the oldest dropped first. A queue without a file, or one the page may not store, lives in
// memory only.
#include "sdk/collector/CollectorQueue.h"

#include "sdk/collector/QueueSnapshot.h"

#include "engine/DatabaseFile.h"
#include "engine/web/BrowserStorage.h"

#include <algorithm>
#include <array>
#include <random>

namespace sdk {

namespace {

// Measured over bodies and insert ids only, see storedBytes(); the written item is longer, as JSON
// adds punctuation and escapes the quotes in a body.
constexpr std::size_t kMostStoredBytes = 1'500'000;

// Four random bits give one hex digit, 32 in all. A fresh origin for each opened queue keeps ids
// apart even when row numbers start again at 1.
std::string randomOrigin()
{
    std::random_device device;
    std::array<char, 33> text {};
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < 32; ++i)
        text[i] = kHex[device() & 0xF];
    return std::string(text.data(), 32);
}

std::size_t storedBytes(const QueuedEvent& event)
{
    return event.body.size() + event.insertId.size();
}

}

struct CollectorQueue::Storage {
    std::string item; // empty: memory only
    std::deque<QueuedEvent> events;

    // Stores `next` as the queue; once stored it is the queue.
    engine::Result<void> replace(std::deque<QueuedEvent> next)
    {
        // The write comes first: when it fails, the old events are still in place and the caller
        // can try again.
        if (!item.empty()) {
            if (auto written = engine::browser::writeItem(item, writeQueueSnapshot(next)); !written)
                return engine::Error { written.error() };
        }
        events = std::move(next);
        return {};
    }
};

CollectorQueue::Opened CollectorQueue::open(const std::filesystem::path& file, std::size_t maxEvents)
{
    Opened opened;
    if (!file.empty()) {
        opened = openOnDisk(file, maxEvents);
        // No queue means the file could not be used; the warning stays in `opened` while the
        // memory queue below takes over.
        if (opened.queue)
            return opened;
    }
    auto memory = ready(std::make_unique<Storage>(), true, maxEvents);
    opened.queue = std::move(memory).value();
    return opened;
}

CollectorQueue::Opened CollectorQueue::openOnDisk(const std::filesystem::path& file, std::size_t maxEvents)
{
    Opened opened;
    auto cannotUse = [&](const std::string& why) {
        opened.warning = "Collector queue " + file.string() + " cannot be used (" + why + "); events are kept in memory for this run only";
        return std::move(opened);
    };
    if (auto usable = engine::browser::storageUsable(); !usable)
        return cannotUse(usable.error());
    auto storage = std::make_unique<Storage>();
    storage->item = engine::browser::itemName(file.string());
    // Two layers: the outer result fails when reading fails, the inner one is empty when there is
    // no item yet, which starts an empty queue without a warning.
    auto text = engine::browser::readItem(storage->item);
    if (!text)
        return cannotUse(text.error());
    if (*text) {
        if (auto read = readQueueSnapshot(**text)) {
            // Single dropped events do not count as damage: the readable rest is loaded, and the
            // item loses the others at the next successful write.
            storage->events = std::move(read->events);
        } else {
            const std::filesystem::path aside = engine::brokenFileName(file);
            if (engine::moveDatabase(file, aside))
                return cannotUse(read.error());
            opened.warning = "Collector queue " + file.string() + " was damaged (" + read.error() + "); kept as " + aside.filename().string()
                + ", a new queue starts";
        }
    }
    auto queue = ready(std::move(storage), false, maxEvents);
    if (!queue.ok())
        return cannotUse(queue.error());
    opened.queue = std::move(*queue);
    return opened;
}

engine::Result<std::unique_ptr<CollectorQueue>> CollectorQueue::ready(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents)
{
    auto queue = std::unique_ptr<CollectorQueue>(new CollectorQueue(std::move(storage), inMemory, maxEvents));
    if (auto prepared = queue->prepare(); !prepared.ok())
        return engine::Error { prepared.error() };
    return queue;
}

CollectorQueue::CollectorQueue(std::unique_ptr<Storage> storage, bool inMemory, std::size_t maxEvents)
    : m_storage(std::move(storage))
    , m_inMemory(inMemory)
    , m_maxEvents(std::max<std::size_t>(1, maxEvents))
{
}

// Defined here because unique_ptr needs the complete Storage type to delete it, and the header
// only declares it.
CollectorQueue::~CollectorQueue() = default;

engine::Result<void> CollectorQueue::prepare()
{
    m_origin = randomOrigin();
    // Rows rise, so the last event holds the highest: with 41 stored last, the next push() takes
    // 42.
    m_lastRow = m_storage->events.empty() ? 0 : m_storage->events.back().row;
    m_size = m_storage->events.size();
    return {};
}

engine::Result<std::size_t> CollectorQueue::commit()
{
    if (m_staged.empty())
        return std::size_t { 0 };
    // Works on a copy, so a failed write leaves both the stored and the staged events as they
    // were.
    std::deque<QueuedEvent> next = m_storage->events;
    next.insert(next.end(), m_staged.begin(), m_staged.end());
    std::size_t bytes = 0;
    for (const QueuedEvent& event : next)
        bytes += storedBytes(event);
    std::size_t dropped = 0;
    // The newest event stays even if it alone is over the byte limit, hence the size() > 1.
    while (next.size() > 1 && (next.size() > m_maxEvents || bytes > kMostStoredBytes)) {
        bytes -= storedBytes(next.front());
        next.pop_front();
        ++dropped;
    }
    if (auto stored = m_storage->replace(std::move(next)); !stored)
        return engine::Error { "Collector queue: cannot store events: " + stored.error() };
    m_size = m_storage->events.size();
    m_staged.clear();
    // With a bound of 3, rows 1 to 3 stored and 4 to 7 pushed, push() drops 4 and the loop above
    // drops 1 to 3, so the result is 4. A failed commit() leaves m_droppedStaged standing for the
    // next one that succeeds.
    return std::exchange(m_droppedStaged, 0) + dropped;
}

// Sees committed events only and leaves them queued. With maxBytes 100 and bodies of 40, 50 and 30
// bytes the total runs 41, 92, and the third would make it 123, so two are returned. The size test
// is skipped while the batch is empty.
engine::Result<std::vector<QueuedEvent>> CollectorQueue::peek(std::size_t maxEvents, std::size_t maxBytes)
{
    std::vector<QueuedEvent> events;
    std::size_t bytes = 0;
    for (const QueuedEvent& event : m_storage->events) {
        if (events.size() >= maxEvents)
            break;
        // A comma between bodies, and the batch's own brackets, count too.
        if (!events.empty() && bytes + event.body.size() + 1 > maxBytes)
            break;
        bytes += event.body.size() + 1;
        events.push_back(event);
    }
    return events;
}

engine::Result<void> CollectorQueue::remove(const std::vector<std::int64_t>& rows)
{
    if (rows.empty())
        return {};
    std::deque<QueuedEvent> next;
    for (const QueuedEvent& event : m_storage->events) {
        if (std::find(rows.begin(), rows.end(), event.row) == rows.end())
            next.push_back(event);
    }
    if (auto stored = m_storage->replace(std::move(next)); !stored)
        return engine::Error { "Collector queue: cannot remove sent events: " + stored.error() };
    m_size = m_storage->events.size();
    return {};
}

// Fits a batch from peek() because that is the front of the queue in rising row order: after rows
// 4, 5 and 7, passing 7 keeps 8 onward.
engine::Result<void> CollectorQueue::removeThrough(std::int64_t row)
{
    std::deque<QueuedEvent> next;
    for (const QueuedEvent& event : m_storage->events) {
        if (event.row > row)
            next.push_back(event);
    }
    if (auto stored = m_storage->replace(std::move(next)); !stored)
        return engine::Error { "Collector queue: cannot remove sent events: " + stored.error() };
    m_size = m_storage->events.size();
    return {};
}

// Staged events and m_lastRow are left alone: the former are stored by the next commit(), and row
// numbers keep rising, so no id repeats within the run.
engine::Result<void> CollectorQueue::clear()
{
    if (auto stored = m_storage->replace({}); !stored)
        return engine::Error { "Collector queue: cannot be emptied: " + stored.error() };
    m_size = 0;
    return {};
}

}
