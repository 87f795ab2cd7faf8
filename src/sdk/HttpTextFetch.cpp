#include "sdk/HttpTextFetch.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sdk {

struct HttpTextFetch::Request {
    CURL* easy { nullptr };
    std::string url;
    std::string body;
    std::size_t maxBytes { 0 };
    bool tooLarge { false };
    Done done;
};

namespace {

bool loopbackHost(std::string host)
{
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]" || host == "::1")
        return true;
    // 127.0.0.0/8 written as an address, not a name that merely starts like one.
    in_addr address {};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}

engine::Result<void> checkFetchAddress(const std::string& url)
{
    CURLU* parsed = curl_url();
    if (!parsed)
        return engine::Error { "cannot read the address \"" + url + "\"" };
    engine::Result<void> verdict;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK
        || curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK
        || curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        verdict = engine::Error { "\"" + url + "\" is not an address" };
    } else if (std::string(scheme) == "http") {
        if (!loopbackHost(host))
            verdict = engine::Error { "\"" + url + "\": plain http is only for the loopback address; use https" };
    } else if (std::string(scheme) != "https") {
        verdict = engine::Error { "\"" + url + "\" is not an http or https address" };
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return verdict;
}

HttpTextFetch::HttpTextFetch(rx::MainLoop& loop)
    : m_loop(loop)
{
}

HttpTextFetch::~HttpTextFetch()
{
    for (auto& request : m_requests) {
        m_multi.detach(request->easy);
        curl_easy_cleanup(request->easy);
    }
}

std::size_t HttpTextFetch::keepBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* request = static_cast<Request*>(user);
    std::size_t bytes = size * count;
    if (request->body.size() + bytes > request->maxBytes) {
        request->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    request->body.append(data, bytes);
    return bytes;
}

void HttpTextFetch::finishLater(Done done, engine::Result<std::string> result)
{
    auto shared = std::make_shared<engine::Result<std::string>>(std::move(result));
    m_later.add(m_loop.timer(0, [done = std::move(done), shared] { done(std::move(*shared)); }, rx::TimeKind::Real));
}

void HttpTextFetch::get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done)
{
    if (auto allowed = checkFetchAddress(url); !allowed) {
        finishLater(std::move(done), engine::Error { allowed.error() });
        return;
    }
    CURL* easy = m_multi.ready() ? curl_easy_init() : nullptr;
    if (!easy) {
        finishLater(std::move(done), engine::Error { url + ": libcurl could not start a request" });
        return;
    }
    auto request = std::make_unique<Request>();
    request->easy = easy;
    request->url = url;
    request->maxBytes = maxBytes;
    request->done = std::move(done);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(std::max(0.001, timeoutSeconds) * 1000)));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    if (!m_multi.attach(easy)) {
        curl_easy_cleanup(easy);
        finishLater(std::move(request->done), engine::Error { url + ": libcurl could not start a request" });
        return;
    }
    m_requests.push_back(std::move(request));
    if (!m_frames.active())
        m_frames = m_loop.everyFrame([this](const std::uint64_t&) { advance(); });
}

void HttpTextFetch::advance()
{
    for (const framework::CurlMulti::Finished& finished : m_multi.advance()) {
        curl_easy_cleanup(finished.easy);
        const auto code = static_cast<CURLcode>(finished.code);
        const long status = finished.status;
        auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const auto& r) { return r->easy == finished.easy; });
        if (it == m_requests.end())
            continue;
        std::unique_ptr<Request> done = std::move(*it);
        m_requests.erase(it);
        engine::Result<std::string> result = engine::Error { "" };
        if (done->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            result = engine::Error { done->url + ": the answer is larger than " + std::to_string(done->maxBytes) + " bytes" };
        else if (code == CURLE_OPERATION_TIMEDOUT)
            result = engine::Error { done->url + ": no answer within the time-out" };
        else if (code != CURLE_OK)
            result = engine::Error { done->url + ": " + curl_easy_strerror(code) };
        else if (status < 200 || status >= 300)
            result = engine::Error { done->url + ": the server answered " + std::to_string(status) };
        else
            result = std::move(done->body);
        done->done(std::move(result));
    }
    if (m_requests.empty())
        m_frames.dispose();
}

}
