/*
 * Runs each request as a heap-held Transfer that owns its easy handle, while CurlMulti only
 * borrows that handle. start() fills and attaches the Transfer, the two callbacks collect the body
 * and Retry-After into it as advance() steps libcurl, and answerOf() turns the result into an
 * HttpAnswer before the Transfer is destroyed. libcurl holds pointers into the Transfer, so it
 * must keep its address while in flight and be detached before it goes.
 */
#include "HttpTransport.h"

#include "CurlMulti.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace framework {

namespace {

// One request on its easy handle, with what libcurl reads into it.
struct Transfer {
    HttpTransport::Id id { 0 };
    CURL* easy { nullptr };
    curl_slist* headers { nullptr };
    // Has to live as long as the transfer: libcurl reads a POST body straight from request.body
    // and makes no copy.
    HttpRequest request;
    std::string body;
    std::string retryAfter;
    // Set by keepBody() so that answerOf() can tell its deliberate stop from any other write
    // error.
    bool tooLarge { false };

    ~Transfer()
    {
        // Both calls accept null, which covers a Transfer whose easy handle could not be made.
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

// libcurl treats a return value other than the byte count it passed as a failure, so dropped bytes
// must still be reported as taken.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::size_t limit = transfer->request.maxBytes;
    if (!transfer->request.readAnswer)
        return bytes;
    if (limit > 0 && transfer->body.size() + bytes > limit) {
        if (!transfer->request.discardExtra) {
            transfer->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        // Past the limit the rest is read and dropped, one byte kept past it to show the cut.
        const std::size_t room = limit + 1 > transfer->body.size() ? limit + 1 - transfer->body.size() : 0;
        // With a limit of 10, 8 bytes held and 5 arriving, room is 3 and the body ends at 11
        // bytes; for later chunks room is 0.
        transfer->body.append(data, std::min(bytes, room));
        return bytes;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Called once per header line. The name is matched without regard to case, and up to 64 characters
// after the colon are kept untrimmed: "Retry-After: 120\r\n" gives " 120\r\n".
std::size_t keepRetryAfter(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        bool matches = true;
        for (std::size_t i = 0; i < kName.size() && matches; ++i)
            matches = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
        if (matches)
            static_cast<Transfer*>(user)->retryAfter = std::string(line.substr(kName.size(), std::min<std::size_t>(line.size() - kName.size(), 64)));
    }
    return bytes;
}

void setUp(Transfer& transfer)
{
    CURL* easy = transfer.easy;
    const HttpRequest& request = transfer.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.headers)
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    // Without it libcurl waits for a "100 Continue" before a large body.
    if (request.method == "POST")
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &keepRetryAfter);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    // Keeps libcurl from using signals, which it may otherwise do to time out a name lookup.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A redirect therefore comes back as an ordinary answer with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (request.freshConnection) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    // libcurl keeps the time-out within its non-blocking steps: a request past it ends as timed out.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(std::max(0.001, request.timeoutSeconds) * 1000)));
    // Ends the request early when the server announces too large a body; keepBody() still catches
    // one of unannounced length. Left unset with discardExtra, which wants the body cut and not
    // the request ended.
    if (request.maxBytes > 0 && !request.discardExtra)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
}

HttpAnswer answerOf(Transfer& transfer, int code, long status)
{
    HttpAnswer answer;
    const auto result = static_cast<CURLcode>(code);
    // Tested before the general failure, because a stop by keepBody() arrives here as a write
    // error.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        answer.outcome = HttpOutcome::TooLarge;
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        answer.outcome = HttpOutcome::TimedOut;
    } else if (result != CURLE_OK) {
        answer.outcome = HttpOutcome::Failed;
        answer.error = curl_easy_strerror(result);
    } else {
        answer.outcome = HttpOutcome::Answered;
        answer.status = status;
        // Moved out, not copied: the Transfer is spent after this call.
        answer.body = std::move(transfer.body);
        answer.retryAfter = std::move(transfer.retryAfter);
    }
    return answer;
}

}

struct HttpTransport::Platform {
    CurlMulti multi;
    // Held by pointer so that growth of the vector never moves a Transfer whose address libcurl
    // has.
    std::vector<std::unique_ptr<Transfer>> transfers;
    Id lastId { 0 };
};

HttpTransport::HttpTransport()
    : m_platform(std::make_unique<Platform>())
{
}

HttpTransport::~HttpTransport()
{
    // transfers is destroyed before multi, so without this step the easy handles would be freed
    // while still attached.
    for (auto& transfer : m_platform->transfers)
        m_platform->multi.detach(transfer->easy);
}

bool HttpTransport::ready() const
{
    return m_platform->multi.ready();
}

engine::Result<HttpTransport::Id> HttpTransport::start(HttpRequest request)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = ready() ? curl_easy_init() : nullptr;
    if (!transfer->easy)
        return engine::Error { "libcurl could not start a request" };
    // The request must be in its final place before setUp() hands libcurl pointers into it.
    transfer->request = std::move(request);
    setUp(*transfer);
    // On refusal the Transfer's destructor frees the easy handle and the header list.
    if (!m_platform->multi.attach(transfer->easy))
        return engine::Error { "libcurl could not start a request" };
    transfer->id = ++m_platform->lastId;
    const Id id = transfer->id;
    m_platform->transfers.push_back(std::move(transfer));
    return id;
}

void HttpTransport::cancel(Id id)
{
    auto& transfers = m_platform->transfers;
    auto it = std::find_if(transfers.begin(), transfers.end(), [id](const auto& t) { return t->id == id; });
    if (it == transfers.end())
        return;
    // Detach first: erasing the Transfer frees its easy handle. An id that is unknown or has
    // already ended never gets this far.
    m_platform->multi.detach((*it)->easy);
    transfers.erase(it);
}

std::size_t HttpTransport::inFlight() const
{
    return m_platform->transfers.size();
}

std::vector<HttpTransport::Finished> HttpTransport::advance()
{
    std::vector<Finished> finished;
    auto& transfers = m_platform->transfers;
    for (const CurlMulti::Finished& done : m_platform->multi.advance()) {
        auto it = std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) { return t->easy == done.easy; });
        if (it == transfers.end())
            continue;
        // The answer is taken before the erase destroys the Transfer; CurlMulti has already
        // detached the handle, so freeing it here is in order.
        finished.push_back({ (*it)->id, answerOf(**it, done.code, done.status) });
        transfers.erase(it);
    }
    return finished;
}

}
