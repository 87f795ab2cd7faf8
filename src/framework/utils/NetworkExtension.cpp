/*
 * Tests whether an address answers over HTTP by running libcurl transfers from the main loop's
 * frames. Each accepted check queues an easy handle on the shared multi handle and returns a
 * single; advance() moves the transfers on, turns finished ones into true or false and frees them.
 * The frame subscription lasts only while checks are pending.
 */
#include "NetworkExtension.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>

namespace framework {

struct NetworkExtension::Probe {
    CURL* easy { nullptr };
    rx::SingleSource<bool> result;
};

namespace {

bool allowedAddress(const std::string& url)
{
    return url.starts_with("https://") || url.starts_with("http://");
}

std::size_t discardBody(char*, std::size_t size, std::size_t count, void*)
{
    // libcurl treats a smaller count than it offered as a write error and fails the transfer.
    // Without this callback the body would go to standard output.
    return size * count;
}

void initialiseCurlOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        engine::Log::error("libcurl could not be initialised; internet checks will report false");
}

}

NetworkExtension::NetworkExtension(std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<NetworkSettings> settings)
    : m_loop(std::move(loop))
    , m_settings(settings ? *settings : NetworkSettings {})
{
    initialiseCurlOnce();
    m_multi = curl_multi_init();
}

NetworkExtension::~NetworkExtension()
{
    // Easy handles leave the multi handle before it is cleaned up, the order libcurl requires.
    // Checks still pending are not given a result here.
    auto* multi = static_cast<CURLM*>(m_multi);
    for (auto& probe : m_probes) {
        curl_multi_remove_handle(multi, probe->easy);
        curl_easy_cleanup(probe->easy);
    }
    if (multi)
        curl_multi_cleanup(multi);
}

void NetworkExtension::checkInternetConnection(std::function<void(bool)> action, std::string url)
{
    // Kept for the extension's lifetime: the action is wanted for as long as the extension lives.
    m_actions.add(checkInternetConnectionAsync(std::move(url)).subscribe([action = std::move(action)](const bool& ok) { action(ok); }));
}

rx::Single<bool> NetworkExtension::checkInternetConnectionAsync(std::string url)
{
    if (url.empty())
        url = m_settings.internetCheckUrl;
    if (!allowedAddress(url)) {
        engine::Log::warning("Internet check refused: \"{0}\" is not an http or https address", url);
        return rx::Single<bool>::just(false);
    }
    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    if (!easy)
        return rx::Single<bool>::just(false);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discardBody);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A fresh connection each time: a probe must test reachability now, not reuse yesterday's socket.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    auto probe = std::make_unique<Probe>();
    probe->easy = easy;
    rx::Single<bool> single = probe->result.single();
    // Only queues the transfer; its network steps are driven by curl_multi_perform in advance().
    curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    m_probes.push_back(std::move(probe));
    if (!m_frames.active())
        m_frames = m_loop->everyFrame([this](const std::uint64_t&) { advance(); });
    return single;
}

void NetworkExtension::advance()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message is no longer valid once its handle is removed, so the handle, status and
        // result are read first.
        CURL* easy = message->easy_handle;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Redirects are not followed, so a 301 counts as reachable, as does a 204, while a 404
        // does not. Status stays 0 when no response came.
        bool ok = message->data.result == CURLE_OK && status > 0 && status < 400;
        auto it = std::find_if(m_probes.begin(), m_probes.end(), [&](const auto& p) { return p->easy == easy; });
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        if (it == m_probes.end())
            continue;
        // Taken out of the list before the result is delivered: a subscriber may start another
        // check at once, which appends to m_probes and could invalidate the iterator.
        std::unique_ptr<Probe> done = std::move(*it);
        m_probes.erase(it);
        done->result.succeed(ok);
    }
    if (m_probes.empty())
        m_frames.dispose();
}

}
