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
    return size * count;
}

}

NetworkExtension::NetworkExtension(std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<NetworkSettings> settings)
    : m_loop(std::move(loop))
    , m_settings(settings ? *settings : NetworkSettings {})
{
    if (!m_multi.ready())
        engine::Log::error("libcurl could not be initialised; internet checks will report false");
}

NetworkExtension::~NetworkExtension()
{
    for (auto& probe : m_probes) {
        m_multi.detach(probe->easy);
        curl_easy_cleanup(probe->easy);
    }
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
    CURL* easy = m_multi.ready() ? curl_easy_init() : nullptr;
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
    if (!m_multi.attach(easy)) {
        curl_easy_cleanup(easy);
        return rx::Single<bool>::just(false);
    }
    auto probe = std::make_unique<Probe>();
    probe->easy = easy;
    rx::Single<bool> single = probe->result.single();
    m_probes.push_back(std::move(probe));
    if (!m_frames.active())
        m_frames = m_loop->everyFrame([this](const std::uint64_t&) { advance(); });
    return single;
}

void NetworkExtension::advance()
{
    for (const CurlMulti::Finished& finished : m_multi.advance()) {
        const bool ok = finished.code == CURLE_OK && finished.status > 0 && finished.status < 400;
        curl_easy_cleanup(finished.easy);
        auto it = std::find_if(m_probes.begin(), m_probes.end(), [&](const auto& p) { return p->easy == finished.easy; });
        if (it == m_probes.end())
            continue;
        std::unique_ptr<Probe> done = std::move(*it);
        m_probes.erase(it);
        done->result.succeed(ok);
    }
    if (m_probes.empty())
        m_frames.dispose();
}

}
