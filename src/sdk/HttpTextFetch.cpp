/*
 * Checks an address, hands it to the transport and turns the outcome into a body or an error text
 * for the caller's callback. get() is the way in: an address that is refused, or a request that
 * cannot start, is answered through finishLater(), while the others wait in m_requests under the
 * transport's id. As long as something waits, a frame subscription runs advance(), which pairs
 * finished answers with their requests by that id. The host that addressParts() reads decides
 * whether plain http is let through.
 */
#include "sdk/HttpTextFetch.h"

#include "sdk/LoopbackHost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace sdk {

// Outlives the get() call: the id pairs it with its answer, the address and the limit go into the
// error texts.
struct HttpTextFetch::Request {
    framework::HttpTransport::Id id { 0 };
    std::string url;
    std::size_t maxBytes { 0 };
    Done done;
};

namespace {

struct AddressParts {
    std::string scheme;
    std::string host;
};

// The scheme and host of an absolute address, read as an HTTP client reads it: user information before an '@'
// in the authority is skipped, an IPv6 host keeps its brackets. Nothing when it is not an address at all:
// no scheme, no host, or blanks and control characters anywhere.
std::optional<AddressParts> addressParts(std::string_view url)
{
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // count as a control character.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    AddressParts parts;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
        parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so its end is the bracket, not the first colon:
    // "[::1]:8080" gives "[::1]", "localhost:8080" gives "localhost".
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
        return std::nullopt;
    parts.host = std::string(host);
    return parts;
}

}

engine::Result<void> checkFetchAddress(const std::string& url)
{
    const auto parts = addressParts(url);
    if (!parts)
        return engine::Error { "\"" + url + "\" is not an address" };
    if (parts->scheme == "http") {
        if (!isLoopbackHost(parts->host))
            return engine::Error { "\"" + url + "\": plain http is only for the loopback address; use https" };
    } else if (parts->scheme != "https") {
        return engine::Error { "\"" + url + "\" is not an http or https address" };
    }
    return {};
}

HttpTextFetch::HttpTextFetch(rx::MainLoop& loop)
    : m_loop(loop)
{
}

// Defined here because destroying m_requests needs the complete Request, which the header only
// declares.
HttpTextFetch::~HttpTextFetch() = default;

void HttpTextFetch::finishLater(Done done, engine::Result<std::string> result)
{
    // The lambda is not mutable, so a result captured by value would be const inside it; through
    // the shared pointer it can still be moved out.
    auto shared = std::make_shared<engine::Result<std::string>>(std::move(result));
    m_later.add(m_loop.timer(0, [done = std::move(done), shared] { done(std::move(*shared)); }, rx::TimeKind::Real));
}

void HttpTextFetch::get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done)
{
    if (auto allowed = checkFetchAddress(url); !allowed) {
        finishLater(std::move(done), engine::Error { allowed.error() });
        return;
    }
    framework::HttpRequest request;
    request.url = url;
    // A zero or negative time-out becomes one millisecond.
    request.timeoutSeconds = std::max(0.001, timeoutSeconds);
    request.maxBytes = maxBytes;
    auto started = m_transport.start(std::move(request));
    if (!started) {
        finishLater(std::move(done), engine::Error { url + ": " + started.error() });
        return;
    }
    auto pending = std::make_unique<Request>();
    pending->id = *started;
    pending->url = url;
    pending->maxBytes = maxBytes;
    pending->done = std::move(done);
    m_requests.push_back(std::move(pending));
    // One subscription serves all requests, so a second get() must not add another.
    if (!m_frames.active())
        m_frames = m_loop.everyFrame([this](const std::uint64_t&) { advance(); });
}

void HttpTextFetch::advance()
{
    for (framework::HttpTransport::Finished& finished : m_transport.advance()) {
        auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const auto& r) { return r->id == finished.id; });
        if (it == m_requests.end())
            continue;
        // The request leaves the list before its callback runs, so a callback that calls get() can
        // grow m_requests without disturbing this step, and pendingCount() no longer counts it.
        std::unique_ptr<Request> done = std::move(*it);
        m_requests.erase(it);
        framework::HttpAnswer& answer = finished.answer;
        engine::Result<std::string> result = engine::Error { "" };
        switch (answer.outcome) {
        case framework::HttpOutcome::TooLarge:
            result = engine::Error { done->url + ": the answer is larger than " + std::to_string(done->maxBytes) + " bytes" };
            break;
        case framework::HttpOutcome::TimedOut:
            result = engine::Error { done->url + ": no answer within the time-out" };
            break;
        case framework::HttpOutcome::Failed:
            result = engine::Error { done->url + ": " + answer.error };
            break;
        case framework::HttpOutcome::Opaque:
            result = engine::Error { done->url + ": the browser keeps the answer from the page (it allows no cross-origin reads)" };
            break;
        case framework::HttpOutcome::Answered:
            // Only 200 to 299 hands over the body; a redirect such as 302 is reported as an error
            // like a 404.
            if (answer.status < 200 || answer.status >= 300)
                result = engine::Error { done->url + ": the server answered " + std::to_string(answer.status) };
            else
                result = std::move(answer.body);
            break;
        }
        done->done(std::move(result));
    }
    // Looked at after the callbacks, since one of them may have started a new request that still
    // needs the frames.
    if (m_requests.empty())
        m_frames.dispose();
}

}
