/*
 * Turns the stored events into one JSON text and back for the page's storage. Reading goes from
 * strict to lenient: nesting, syntax and the outer object are checked first and refuse the whole
 * text, then each event is judged alone and at worst dropped. The kept events come out in strictly
 * rising row order, which lets the queue take its next row number from the last of them.
 */
#include "sdk/collector/QueueSnapshot.h"

#include "sdk/collector/CollectorAnswer.h"

#include "engine/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "coilix-collector-queue";
constexpr int kVersion = 1;

bool wellFormed(const Json& event, std::int64_t after)
{
    // Types come before values, since get_ref() below throws on a mismatch.
    if (!event.is_array() || event.size() != 3 || !event[0].is_number_integer() || !event[1].is_string() || !event[2].is_string())
        return false;
    const auto& insertId = event[1].get_ref<const std::string&>();
    const auto& body = event[2].get_ref<const std::string&>();
    return event[0].get<std::int64_t>() > after && !insertId.empty() && insertId.size() <= kMaxInsertIdLength && body.size() >= 2
        && body.front() == '{' && body.back() == '}';
}

}

engine::Result<QueueRead> readQueueSnapshot(std::string_view text)
{
    if (engine::jsonNestsDeeperThan(text, 4))
        return engine::Error { "nested deeper than a queue is" };
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return engine::Error { "not JSON" };
    if (!document.is_object() || !document.contains("format") || document["format"] != kFormat || !document.contains("version")
        || document["version"] != kVersion || !document.contains("events") || !document["events"].is_array())
        return engine::Error { "not a queue of events (version 1)" };
    QueueRead read;
    // Rows 3, 5, 5, 4, 6 keep 3, 5 and 6 and count two as dropped; starting from 0 also refuses
    // rows below 1.
    std::int64_t last = 0;
    for (const Json& event : document["events"]) {
        if (!wellFormed(event, last)) {
            ++read.dropped;
            continue;
        }
        last = event[0].get<std::int64_t>();
        read.events.push_back(QueuedEvent { last, event[1].get<std::string>(), event[2].get<std::string>() });
    }
    return read;
}

std::string writeQueueSnapshot(const std::deque<QueuedEvent>& events)
{
    // An explicit array, so an empty queue is written as [] and not as null, which the reader
    // would refuse.
    Json list = Json::array();
    for (const QueuedEvent& event : events)
        list.push_back(Json::array({ event.row, event.insertId, event.body }));
    const Json document { { "format", kFormat }, { "version", kVersion }, { "events", std::move(list) } };
    // Bodies are the collector client's own JSON text; anything else in them is replaced, never thrown on.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}
