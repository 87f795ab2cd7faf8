/*
 * Moves events from enqueue() to the collector, driven by advance() once a frame. Each frame first
 * commits what was staged, then either steps the request in flight or, when idle and allowed, has
 * startBatch() copy the oldest rows into a POST. finish() turns the answer into removing rows from
 * the queue or calling retryLater(). Rows stay in the queue while they are being sent, so a lost
 * answer loses no event, and m_state together with m_request keeps it to one batch at a time.
 */
#include "sdk/collector/CollectorClient.h"

#include "sdk/collector/CollectorAnswer.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace sdk {

// What finish() needs to match an answer with the queue: rows and insertIds run in parallel, index
// i being the same event in both.
struct CollectorClient::Request {
    framework::HttpTransport::Id id { 0 };
    std::vector<std::int64_t> rows;
    std::vector<std::string> insertIds;
    bool abandoned { false };
};

namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;

std::string seconds(double value)
{
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

}

CollectorClient::CollectorClient(rx::MainLoop& loop, std::shared_ptr<const engine::Clock> clock, CollectorSettings settings)
    : m_loop(loop)
    , m_clock(std::move(clock))
    , m_settings(std::move(settings))
{
    if (!m_transport.ready())
        engine::Log::error("HTTP could not be set up; the collector keeps its events queued");
    CollectorQueue::Opened opened = CollectorQueue::open(m_settings.queueFile, m_settings.maxQueuedEvents);
    if (opened.warning)
        engine::Log::warning(*opened.warning);
    m_queue = std::move(opened.queue);
    // An empty address is not passed on, so m_toldNoAddress stays false and advance() can give its
    // own warning once an event waits.
    if (!m_settings.address.empty())
        configure(m_settings.address, m_settings.apiKey);
    m_frames = m_loop.everyFrame([this](const std::uint64_t&) { advance(); });
    m_pause = m_loop.applicationPause([this](const bool& paused) {
        if (paused)
            commit();
    });
}

CollectorClient::~CollectorClient()
{
    // Staged events are stored before anything is torn down. A cancelled batch needs no extra
    // step: its rows are still in the queue, and with a queue file the next run can send them
    // again.
    commit();
    m_frames.dispose();
    m_pause.dispose();
    if (m_request)
        m_transport.cancel(m_request->id);
    m_request.reset();
}

void CollectorClient::configure(const std::string& address, const std::string& apiKey)
{
    // The key travels in a header line: a line break in it would add headers of the setting's choosing.
    const bool printable = std::all_of(apiKey.begin(), apiKey.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7f;
    });
    if (!printable) {
        m_address.reset();
        engine::Log::warning("Collector not used: the collector key holds control characters; events stay queued");
        // The reason has just been logged, so advance() need not add its line that no address is
        // set.
        m_toldNoAddress = true;
        return;
    }
    m_settings.apiKey = apiKey;
    auto parsed = parseCollectorAddress(address);
    if (!parsed.ok()) {
        m_address.reset();
        engine::Log::warning("Collector not used: {0}; events stay queued", parsed.error());
        m_toldNoAddress = true;
        return;
    }
    m_address = *parsed;
}

void CollectorClient::enqueue(const std::string& eventType, const nlohmann::ordered_json& properties)
{
    if (!m_consent || !m_queue)
        return;
    const std::int64_t time = (m_clock->utcNow().ticks() - engine::DateTime::UnixEpochTicks) / kTicksPerMillisecond;
    // Invalid UTF-8 in a name or property is replaced; a plain dump() would throw here. Properties
    // that are no object, null included, are sent as {}.
    std::string properText = properties.is_object() ? properties.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : "{}";
    nlohmann::ordered_json head;
    head["event_type"] = eventType;
    head["time"] = time;
    // The head's outer braces are cut off below so that its members can follow the id:
    // {"event_type":"win","time":5} is used as "event_type":"win","time":5.
    const std::string fields = head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The insert id (hex digits, '-' and digits: nothing to escape) is put first when the queue names it.
    const std::string tail = "\"," + fields.substr(1, fields.size() - 2) + ",\"event_properties\":" + properText + "}";
    // The 64 bytes leave room for the opening and the insert id, which tail does not hold yet.
    if (tail.size() + 64 > m_settings.maxBatchBytes) {
        engine::Log::warning("Collector: the event \"{0}\" is larger than a whole batch and is not sent", eventType);
        return;
    }
    m_queue->push([&](const std::string& insertId) { return "{\"insert_id\":\"" + insertId + tail; });
}

void CollectorClient::commit()
{
    if (!m_queue || m_queue->staged() == 0)
        return;
    auto dropped = m_queue->commit();
    if (!dropped.ok()) {
        engine::Log::error("Collector: {0}; the events stay in memory and are written at the next frame", dropped.error());
        return;
    }
    // With 990 dropped before, 20 more cross from 0 to 1 thousand and are logged; going from 1500
    // to 1800 logs nothing.
    if (*dropped > 0) {
        // Once when dropping starts and then every thousand, so a long time offline does not flood the log.
        const bool tell = m_dropped == 0 || m_dropped / 1000 != (m_dropped + *dropped) / 1000;
        m_dropped += *dropped;
        if (tell)
            engine::Log::warning("Collector queue full ({0} events): the oldest are dropped, {1} so far", m_settings.maxQueuedEvents, m_dropped);
    }
}

void CollectorClient::setConsent(bool granted)
{
    m_consent = granted;
    if (granted)
        return;
    // The request is left to end on its own and m_state stays Sending until then, so consent given
    // back meanwhile cannot start a second batch. The mark makes finish() neither remove nor retry
    // anything for it.
    if (m_request)
        m_request->abandoned = true;
    if (m_queue) {
        m_queue->discardStaged();
        if (auto cleared = m_queue->clear(); !cleared.ok())
            engine::Log::error(cleared.error());
    }
}

double CollectorClient::now() const
{
    return m_loop.world().time().realtimeSinceStartup();
}

void CollectorClient::advance()
{
    // Committing first lets this frame's events into the batch, since peek() reads the table and
    // not the staged list.
    commit();
    if (m_state == State::Sending) {
        advanceRequest();
        return;
    }
    // There is no return here: the frame that ends the wait can also send.
    if (m_state == State::Waiting && now() >= m_retryAt)
        m_state = State::Idle;
    if (m_state == State::Idle && m_consent && m_queue && m_queue->size() > 0) {
        if (!m_address) {
            if (!m_toldNoAddress)
                engine::Log::warning("Collector not used: no collector address is set; events stay queued");
            m_toldNoAddress = true;
            return;
        }
        startBatch();
    }
}

void CollectorClient::startBatch()
{
    // The brackets of {"events":[...]} take 13 bytes of the batch.
    auto events = m_queue->peek(m_settings.maxBatchEvents, m_settings.maxBatchBytes > 13 ? m_settings.maxBatchBytes - 13 : 1);
    if (!events.ok()) {
        engine::Log::error(events.error());
        retryLater(m_settings.maxRetryDelay);
        return;
    }
    // peek() can come back empty although size() was above zero, when the rows it looked at were
    // all damaged and removed.
    if (events->empty())
        return;
    auto request = std::make_unique<Request>();
    framework::HttpRequest post;
    post.method = "POST";
    post.url = m_address->url;
    post.body.reserve(m_settings.maxBatchBytes);
    post.body = "{\"events\":[";
    for (std::size_t i = 0; i < events->size(); ++i) {
        QueuedEvent& event = (*events)[i];
        if (i > 0)
            post.body += ',';
        post.body += event.body;
        request->rows.push_back(event.row);
        request->insertIds.push_back(std::move(event.insertId));
    }
    post.body += "]}";
    post.headers = { { "Content-Type", "application/json" }, { "Authorization", "Bearer " + m_settings.apiKey } };
    post.timeoutSeconds = std::max(0.001, m_settings.requestTimeout);
    // Past the limit the rest of an answer is read and dropped: the reader refuses a cut answer as not JSON.
    post.maxBytes = kMaxAnswerBytes;
    post.discardExtra = true;
    auto started = m_transport.start(std::move(post));
    if (!started) {
        retryLater(m_settings.maxRetryDelay);
        return;
    }
    // The first step is the next frame's: an answer is never handled inside the frame that sent the batch.
    request->id = *started;
    m_request = std::move(request);
    m_state = State::Sending;
}

void CollectorClient::advanceRequest()
{
    for (const framework::HttpTransport::Finished& finished : m_transport.advance()) {
        if (m_request && finished.id == m_request->id) {
            finish(finished.answer);
            return;
        }
    }
}

void CollectorClient::finish(const framework::HttpAnswer& answer)
{
    std::unique_ptr<Request> done = std::move(m_request);
    // Idle is the default outcome, and the next frame may then send again; the paths that must
    // wait call retryLater(), which sets Waiting.
    m_state = State::Idle;
    if (done->abandoned)
        return;
    const std::string& host = m_address ? m_address->host : m_noHost;
    const long status = answer.status;
    const std::string& body = answer.body;
    const std::string& retryAfter = answer.retryAfter;
    if (answer.outcome != framework::HttpOutcome::Answered) {
        m_lastAnswer = answer.outcome == framework::HttpOutcome::TimedOut ? "time-out"
            : answer.outcome == framework::HttpOutcome::Opaque            ? "no connection: the browser keeps the answer from the page"
                                                                          : "no connection: " + answer.error;
        // The delay is set before the log line, which reads m_retryAt.
        retryLater(-1);
        engine::Log::warning("Collector at {0}: {1}; {2} events kept, sent again in {3} s", host, m_lastAnswer, queuedCount(), seconds(m_retryAt - now()));
        return;
    }
    m_lastAnswer = std::to_string(status);
    if (status >= 200 && status < 300) {
        m_failuresInARow = 0;
        // Rows only grow: everything up to the batch's last row is the batch (peek() takes the oldest).
        if (auto removed = m_queue->removeThrough(done->rows.back()); !removed.ok()) {
            engine::Log::error(removed.error());
            // The batch was delivered but could not be deleted; after the wait it goes out again
            // with the same insert ids.
            retryLater(m_settings.maxRetryDelay);
        }
        return;
    }
    if (status == 400) {
        auto rejected = readRejectedEvents(body);
        std::vector<std::int64_t> rows;
        if (rejected.ok()) {
            // Example: for a batch of ids a, b, c in rows 7, 8, 9, an answer naming b gives rows {
            // 8 }, and the next batch starts with 7 and 9. Ids that are not of this batch match
            // nothing.
            const std::unordered_set<std::string> named(rejected->begin(), rejected->end());
            for (std::size_t i = 0; i < done->insertIds.size(); ++i) {
                if (named.contains(done->insertIds[i]))
                    rows.push_back(done->rows[i]);
            }
        }
        // Events leave the queue on this path, so sending again at once makes progress. With none
        // named, the same batch would go out again straight away, hence the back-off further down.
        if (!rows.empty()) {
            m_failuresInARow = 0;
            m_lastAnswer = "400: " + std::to_string(rows.size()) + " refused";
            engine::Log::warning("Collector at {0} refused {1} of {2} events; they are dropped, the rest are sent again", host,
                rows.size(), done->rows.size());
            if (auto removed = m_queue->remove(rows); !removed.ok()) {
                engine::Log::error(removed.error());
                retryLater(m_settings.maxRetryDelay);
            }
            return;
        }
        retryLater(-1);
        engine::Log::warning("Collector at {0} answered 400 naming none of the batch's events ({1}); the batch is kept and sent again in {2} s",
            host, rejected.ok() ? std::string("no insert id of this batch") : rejected.error(), seconds(m_retryAt - now()));
        return;
    }
    if (status == 429) {
        auto wait = readRetryAfter(retryAfter);
        // A wait read from the header does not count as a failure; only the -1 used for an
        // unreadable one lengthens the back-off.
        retryLater(wait.ok() ? *wait : -1);
        engine::Log::warning("Collector at {0} asked to slow down (429); sent again in {1} s", host, seconds(m_retryAt - now()));
        return;
    }
    retryLater(-1);
    engine::Log::warning("Collector at {0} answered {1}; {2} events kept, sent again in {3} s", host, status, queuedCount(), seconds(m_retryAt - now()));
}

// A negative delay means the back-off: doubling from the first delay per failure in a row, capped.
void CollectorClient::retryLater(double delay)
{
    if (delay < 0) {
        // With the default 1 s and 300 s the waits run 1, 2, 4 up to 256 for the ninth failure,
        // then stay at 300. The exponent is capped so that a long outage cannot grow the factor
        // without end.
        const double factor = std::ldexp(1.0, std::min(m_failuresInARow, 30));
        delay = std::min(m_settings.firstRetryDelay * factor, m_settings.maxRetryDelay);
        ++m_failuresInARow;
    }
    m_retryAt = now() + delay;
    m_state = State::Waiting;
}

}
