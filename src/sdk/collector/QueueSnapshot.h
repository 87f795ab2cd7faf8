// QueueSnapshot: the collector's queued events as one text, the form a web page keeps them in.
//
//   {"format":"coilix-collector-queue","version":1,"events":[[1,"9f0c...-1","{\"insert_id\":...}"], ...]}
//
// Each event is its row number, insert id and body, the body exactly as it is posted. The reader takes outside
// input (the page's storage can be edited or cut short) and never throws: a text that is not such a snapshot
// is refused with the reason; an event that is not one the queue would write (rows not counting up, an empty
// or overlong insert id, a body that is not an object's text) is dropped, as the desktop's queue drops such rows.
#pragma once

#include "sdk/collector/CollectorQueue.h"

#include "engine/Result.h"

#include <deque>
#include <string>
#include <string_view>

namespace sdk {

struct QueueRead {
    std::deque<QueuedEvent> events;
    std::size_t dropped { 0 };
};

engine::Result<QueueRead> readQueueSnapshot(std::string_view text);
std::string writeQueueSnapshot(const std::deque<QueuedEvent>& events);

}
