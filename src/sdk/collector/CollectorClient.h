// CollectorClient: delivers in-house analytics events to the collector: queued on disk, posted in batches,
// never blocking a frame, never counted twice.
//
// enqueue() stages the event in the CollectorQueue and returns; each frame (and each pause, and the end of
// the client) writes the staged events to disk in one transaction, so an event survives a crash once the
// frame it was queued in has ended. Sending happens on the main loop's frames through one HttpTransport
// advanced with a non-blocking step, one batch in flight at a time:
//
//   state      each frame                                   on the answer
//   idle       events queued and not waiting: post a batch  -
//   sending    advance the request (the transport ends   2xx: the batch leaves the queue, next batch at once
//              it as timed out past requestTimeout s)       400: the events the answer names leave the queue
//                                                                (see CollectorAnswer), the rest go again at once;
//                                                                an answer naming none is retried with back-off
//                                                           429: wait Retry-After seconds (else the back-off)
//   waiting    until the retry time, on the loop's real     5xx, time-out, no connection, any other status:
//              time (frames drive it, never a sleep)             wait the back-off: firstRetryDelay doubled per
//                                                                failure in a row, at most maxRetryDelay
//
// A batch holds at most maxBatchEvents events and maxBatchBytes of body. Every event carries its insert id;
// a batch sent again after a lost answer carries the same ids, so the collector drops what it already has.
// Consent withdrawn empties the queue and drops what is then enqueued; a batch in flight is left to finish
// but nothing is retried from it. The key travels in the Authorization header and is never logged; log
// lines name the collector's host only.
//
// Without a valid address, or with a key holding control characters (it would break the header line it
// travels in), the client keeps queuing (nothing is lost) and says once why it does not send.
#pragma once

#include "sdk/collector/CollectorAddress.h"
#include "sdk/collector/CollectorQueue.h"

#include "framework/utils/HttpTransport.h"

#include "rx/MainLoop.h"

#include "engine/Clock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct CollectorSettings {
    std::string address; // "https://host[:port][/prefix]"; see CollectorAddress
    std::string apiKey;
    std::filesystem::path queueFile; // empty: in memory only
    std::size_t maxBatchEvents { 2000 };
    std::size_t maxBatchBytes { 1'000'000 };
    std::size_t maxQueuedEvents { 100'000 };
    double requestTimeout { 10 }; // seconds
    double firstRetryDelay { 1 };
    double maxRetryDelay { 300 };
};

class CollectorClient {
public:
    enum class State { Idle, Sending, Waiting };

    CollectorClient(rx::MainLoop& loop, std::shared_ptr<const engine::Clock> clock, CollectorSettings settings);
    ~CollectorClient();
    CollectorClient(const CollectorClient&) = delete;
    CollectorClient& operator=(const CollectorClient&) = delete;

    // Address and key given after construction (the SDK's init); events queued before are kept.
    void configure(const std::string& address, const std::string& apiKey);
    // Queues one event: {"insert_id", "event_type", "time" (ms since 1970, UTC), "event_properties"}.
    void enqueue(const std::string& eventType, const nlohmann::ordered_json& properties);
    void setConsent(bool granted);
    // Writes the staged events now (done each frame and on pause).
    void commit();

    State state() const { return m_state; }
    std::size_t queuedCount() const { return m_queue ? m_queue->size() : 0; }
    // "200", "400: 3 refused", "429", "time-out", "no connection: ..." : the last answer, for the overlay.
    const std::string& lastAnswer() const { return m_lastAnswer; }
    std::size_t droppedCount() const { return m_dropped; }
    const std::string& host() const { return m_address ? m_address->host : m_noHost; }

private:
    struct Request;
    void advance();
    void startBatch();
    // One step of the batch in flight; its answer is handled when it has come.
    void advanceRequest();
    void finish(const framework::HttpAnswer& answer);
    void retryLater(double seconds);
    double now() const;

    rx::MainLoop& m_loop;
    std::shared_ptr<const engine::Clock> m_clock;
    CollectorSettings m_settings;
    std::unique_ptr<CollectorQueue> m_queue;
    std::optional<CollectorAddress> m_address;
    framework::HttpTransport m_transport;
    std::unique_ptr<Request> m_request;
    rx::Subscription m_frames;
    rx::Subscription m_pause;
    State m_state { State::Idle };
    bool m_consent { true };
    bool m_toldNoAddress { false };
    int m_failuresInARow { 0 };
    double m_retryAt { 0 };
    std::size_t m_dropped { 0 };
    std::string m_lastAnswer;
    std::string m_noHost;
};

}
