// HttpTransport: HTTP requests that advance a non-blocking step at a time on the main loop, so that no frame
// waits on the network. The one thing of the network that differs between platforms: libcurl's multi
// interface on the desktop (HttpTransport.cpp), the browser's fetch in a web page (web/HttpTransport.cpp).
//
// Each owner of requests (the internet probe, the text fetch, the collector client) keeps one transport,
// start()s requests and calls advance() once a frame while any is in flight; each request that has ended
// comes back once, with its answer. The same rules hold on both platforms: redirects are never followed
// (an allowed address cannot hand the request on to one that is not), the time-out covers the whole request,
// connection included, and an answer body past maxBytes ends the request as TooLarge. What an address may be
// (https, http only to the loopback host) is the callers' to check before they start a request.
//
// A browser may keep a cross-origin answer from the page (CORS). A request that needs no more than to know
// that a server answered (readAnswer false) is then still answered, as Opaque, with no status or body.
// One thread.
#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace framework {

struct HttpRequest {
    std::string method { "GET" };
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds for the whole request; 0 leaves only the platform's own connect time-out.
    double timeoutSeconds { 0 };
    // The most answer body kept; 0 for no limit. With discardExtra, a longer body is cut at one byte past
    // the limit instead of ending the request (the reader then refuses the cut text).
    std::size_t maxBytes { 0 };
    bool discardExtra { false };
    // A new connection, none reused and none kept: the probe tests reachability now, not yesterday's socket.
    bool freshConnection { false };
    // False when the status and body do not matter, only that some server answered.
    bool readAnswer { true };
};

enum class HttpOutcome {
    Answered, // status, body and retryAfter hold what the server said
    Opaque, // some server answered, but the browser keeps what it said from the page
    TimedOut,
    TooLarge,
    Failed, // no answer: refused, unreachable, TLS, ...; error says what
};

struct HttpAnswer {
    HttpOutcome outcome { HttpOutcome::Failed };
    long status { 0 };
    std::string body;
    // The Retry-After header's value as sent, when the answer had one.
    std::string retryAfter;
    // What went wrong, in the platform's words, for Failed.
    std::string error;
};

class HttpTransport {
public:
    using Id = std::uint64_t;
    struct Finished {
        Id id;
        HttpAnswer answer;
    };

    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // False when the platform's HTTP could not be set up; start() then refuses every request.
    bool ready() const;
    // The request's id; an error when it could not even be started.
    engine::Result<Id> start(HttpRequest request);
    // Drops a request in flight; it never comes back from advance().
    void cancel(Id id);
    std::size_t inFlight() const;
    // One non-blocking step of every request in flight; those that ended, in the order they ended.
    std::vector<Finished> advance();

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;
};

}
