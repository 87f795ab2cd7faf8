// The browser's HTTP: each request is a fetch() the page runs on its own; advance() asks which have ended and
// takes their answers, so the game sees them on the main loop as it sees libcurl's on the desktop. The same
// rules: no redirect is followed (fetch's "manual"; the page cannot see where one led, so it ends the request
// as failed), the time-out aborts the whole request, body included, and a body past maxBytes ends it as
// TooLarge (or is cut one byte past the limit with discardExtra). Nothing is cached and no cookie is sent.
// A request that needs no answer is sent without asking the server's leave to read it (no-cors), and a
// server that answered is then Opaque.
#include "framework/utils/HttpTransport.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace framework {

namespace {

// Outcome codes shared with the page's side below.
constexpr int kRunning = -1;

EM_JS(void, coilix_fetch_start, (int id, const char* requestJson, const char* body, int bodyLength), {
    const request = JSON.parse(UTF8ToString(requestJson));
    const fetches = Module.coilixFetches || (Module.coilixFetches = new Map());
    const state = { outcome: -1, status: 0, body: new Uint8Array(0), retryAfter: "", error: "", controller: new AbortController() };
    fetches.set(id, state);
    const end = (outcome, error) => {
        if (state.outcome !== -1)
            return;
        state.outcome = outcome;
        state.error = error || "";
        clearTimeout(state.timer);
    };
    if (request.timeoutMs > 0)
        state.timer = setTimeout(() => { state.timedOut = true; state.controller.abort(); }, request.timeoutMs);
    const init = {
        method: request.method,
        headers: request.headers,
        redirect: "manual",
        cache: "no-store",
        credentials: "omit",
        mode: request.readAnswer ? "cors" : "no-cors",
        signal: state.controller.signal,
    };
    if (bodyLength > 0)
        init.body = HEAPU8.slice(body, body + bodyLength);
    (async () => {
        try {
            const response = await fetch(request.url, init);
            if (response.type === "opaque") {
                end(1);
                return;
            }
            if (response.type === "opaqueredirect") {
                end(4, "the server answered with a redirect, which is not followed");
                return;
            }
            state.status = response.status;
            state.retryAfter = response.headers.get("Retry-After") || "";
            const parts = [];
            let length = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const { done, value } = await reader.read();
                    if (done)
                        break;
                    if (request.maxBytes > 0 && length + value.length > request.maxBytes) {
                        if (!request.discardExtra) {
                            state.controller.abort();
                            end(3);
                            return;
                        }
                        const room = Math.max(0, request.maxBytes + 1 - length);
                        if (room > 0) {
                            parts.push(value.subarray(0, room));
                            length += room;
                        }
                        continue;
                    }
                    parts.push(value);
                    length += value.length;
                }
            }
            const whole = new Uint8Array(length);
            let at = 0;
            for (const part of parts) {
                whole.set(part, at);
                at += part.length;
            }
            state.body = whole;
            end(0);
        } catch (e) {
            if (state.timedOut)
                end(2);
            else
                end(4, "no connection (" + (e && e.message ? e.message : String(e)) + ")");
        }
    })();
});

// The outcome of request `id`: -1 while it runs, else 0 answered, 1 opaque, 2 timed out, 3 too large, 4 failed.
EM_JS(int, coilix_fetch_outcome, (int id), {
    const state = Module.coilixFetches && Module.coilixFetches.get(id);
    return state ? state.outcome : 4;
});

// Copies an ended request's answer into memory the caller frees, and forgets the request.
EM_JS(void, coilix_fetch_take, (int id, int* status, char** body, int* bodyLength, char** retryAfter, char** error), {
    const state = Module.coilixFetches.get(id);
    Module.coilixFetches.delete(id);
    HEAP32[status >> 2] = state.status;
    const bytes = _malloc(Math.max(1, state.body.length));
    HEAPU8.set(state.body, bytes);
    HEAP32[body >> 2] = bytes;
    HEAP32[bodyLength >> 2] = state.body.length;
    HEAP32[retryAfter >> 2] = allocateUTF8(state.retryAfter);
    HEAP32[error >> 2] = allocateUTF8(state.error);
});

EM_JS(void, coilix_fetch_cancel, (int id), {
    const state = Module.coilixFetches && Module.coilixFetches.get(id);
    if (!state)
        return;
    clearTimeout(state.timer);
    state.controller.abort();
    Module.coilixFetches.delete(id);
});

HttpOutcome outcomeOf(int code)
{
    switch (code) {
    case 0:
        return HttpOutcome::Answered;
    case 1:
        return HttpOutcome::Opaque;
    case 2:
        return HttpOutcome::TimedOut;
    case 3:
        return HttpOutcome::TooLarge;
    default:
        return HttpOutcome::Failed;
    }
}

HttpAnswer take(HttpTransport::Id id, int code)
{
    int status = 0;
    char* body = nullptr;
    int length = 0;
    char* retryAfter = nullptr;
    char* error = nullptr;
    coilix_fetch_take(static_cast<int>(id), &status, &body, &length, &retryAfter, &error);
    HttpAnswer answer;
    answer.outcome = outcomeOf(code);
    answer.status = status;
    answer.body.assign(body, static_cast<std::size_t>(length));
    answer.retryAfter = retryAfter;
    answer.error = error;
    std::free(body);
    std::free(retryAfter);
    std::free(error);
    if (answer.outcome != HttpOutcome::Answered) {
        answer.status = 0;
        answer.body.clear();
    }
    return answer;
}

// The page keeps every transport's requests in one table: ids count up across all of them.
HttpTransport::Id nextRequestId()
{
    static HttpTransport::Id last = 0;
    return ++last;
}

}

struct HttpTransport::Platform {
    std::vector<Id> inFlight;
};

HttpTransport::HttpTransport()
    : m_platform(std::make_unique<Platform>())
{
}

HttpTransport::~HttpTransport()
{
    for (Id id : m_platform->inFlight)
        coilix_fetch_cancel(static_cast<int>(id));
}

bool HttpTransport::ready() const
{
    return true;
}

engine::Result<HttpTransport::Id> HttpTransport::start(HttpRequest request)
{
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers)
        headers[name] = value;
    const nlohmann::json description {
        { "method", request.method },
        { "url", request.url },
        { "headers", headers },
        { "timeoutMs", request.timeoutSeconds > 0 ? std::max(1.0, std::round(request.timeoutSeconds * 1000)) : 0.0 },
        { "maxBytes", request.maxBytes },
        { "discardExtra", request.discardExtra },
        { "readAnswer", request.readAnswer },
    };
    const Id id = nextRequestId();
    const std::string text = description.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    coilix_fetch_start(static_cast<int>(id), text.c_str(), request.body.data(), static_cast<int>(request.body.size()));
    m_platform->inFlight.push_back(id);
    return id;
}

void HttpTransport::cancel(Id id)
{
    auto& inFlight = m_platform->inFlight;
    auto it = std::find(inFlight.begin(), inFlight.end(), id);
    if (it == inFlight.end())
        return;
    coilix_fetch_cancel(static_cast<int>(id));
    inFlight.erase(it);
}

std::size_t HttpTransport::inFlight() const
{
    return m_platform->inFlight.size();
}

std::vector<HttpTransport::Finished> HttpTransport::advance()
{
    std::vector<Finished> finished;
    auto& inFlight = m_platform->inFlight;
    for (auto it = inFlight.begin(); it != inFlight.end();) {
        const int code = coilix_fetch_outcome(static_cast<int>(*it));
        if (code == kRunning) {
            ++it;
            continue;
        }
        finished.push_back({ *it, take(*it, code) });
        it = inFlight.erase(it);
    }
    return finished;
}

}
