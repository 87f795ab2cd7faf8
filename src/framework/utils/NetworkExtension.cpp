/*
 * Pairs each internet check with one HttpTransport request through a Probe, whose source delivers
 * the verdict to the subscriber. One per-frame subscription serves all probes: the first starts
 * it, and the advance() that finds none left disposes it. A refused address or a request that
 * cannot start yields false at once, without a Probe.
 */
#include "NetworkExtension.h"

#include "engine/Log.h"

#include <algorithm>

namespace framework {

struct NetworkExtension::Probe {
    HttpTransport::Id id { 0 };
    rx::SingleSource<bool> result;
};

namespace {

bool allowedAddress(const std::string& url)
{
    return url.starts_with("https://") || url.starts_with("http://");
}

}

NetworkExtension::NetworkExtension(std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<NetworkSettings> settings)
    : m_loop(std::move(loop))
    , m_settings(settings ? *settings : NetworkSettings {})
{
    if (!m_transport.ready())
        engine::Log::error("HTTP could not be set up; internet checks will report false");
}

NetworkExtension::~NetworkExtension() = default;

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
    HttpRequest request;
    request.url = url;
    // A fresh connection each time: a probe must test reachability now, not reuse yesterday's socket.
    request.freshConnection = true;
    // Only reachability matters, so the transport may drop the body; the status still comes back
    // where the platform shows it.
    request.readAnswer = false;
    auto started = m_transport.start(std::move(request));
    if (!started)
        return rx::Single<bool>::just(false);
    auto probe = std::make_unique<Probe>();
    probe->id = *started;
    rx::Single<bool> single = probe->result.single();
    m_probes.push_back(std::move(probe));
    if (!m_frames.active())
        m_frames = m_loop->everyFrame([this](const std::uint64_t&) { advance(); });
    return single;
}

void NetworkExtension::advance()
{
    for (const HttpTransport::Finished& finished : m_transport.advance()) {
        const HttpAnswer& answer = finished.answer;
        // Redirects are not followed, so a 302 counts as reachable; a 404 does not, nor does a
        // status of 0.
        const bool ok = answer.outcome == HttpOutcome::Opaque
            || (answer.outcome == HttpOutcome::Answered && answer.status > 0 && answer.status < 400);
        auto it = std::find_if(m_probes.begin(), m_probes.end(), [&](const auto& p) { return p->id == finished.id; });
        if (it == m_probes.end())
            continue;
        // The probe leaves the list before succeed() runs subscriber code, which may start another
        // check and so change m_probes under the iterator.
        std::unique_ptr<Probe> done = std::move(*it);
        m_probes.erase(it);
        done->result.succeed(ok);
    }
    // Checked after delivery, so a check started by a subscriber keeps the frame steps going.
    if (m_probes.empty())
        m_frames.dispose();
}

}
