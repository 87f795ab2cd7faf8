// NetworkExtension: the internet-reachability probe, an HTTP(S) GET whose answer arrives on the main loop.
//
// Each probe is its own request on one HttpTransport. While any is in flight the extension advances them once
// per frame with a non-blocking step (connects, TLS and reads never wait on the network), then delivers each
// finished probe's result on the main thread: true when the server answered with a status below 400 (or, in a
// browser that keeps a cross-origin answer from the page, answered at all), false for an error status, a
// refused or failed connection. No time-out is set beyond the transport's own connect time-out. Only http and
// https addresses are accepted; anything else is refused at once.
//
// The default address is the setting NetworkSettings::internetCheckUrl.
#pragma once

#include "rx/MainLoop.h"
#include "rx/Single.h"

#include "framework/composition/Inject.h"
#include "framework/utils/HttpTransport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework {

struct NetworkSettings {
    // A well-known public page served over HTTPS that answers quickly with an empty body.
    std::string internetCheckUrl { "https://www.gstatic.com/generate_204" };
};

class NetworkExtension {
public:
    using Inject = framework::Inject<rx::MainLoop, Optional<NetworkSettings>>;
    NetworkExtension(std::shared_ptr<rx::MainLoop> loop, std::shared_ptr<NetworkSettings> settings);
    ~NetworkExtension();
    NetworkExtension(const NetworkExtension&) = delete;
    NetworkExtension& operator=(const NetworkExtension&) = delete;

    // url empty means the setting.
    void checkInternetConnection(std::function<void(bool)> action, std::string url = {});
    rx::Single<bool> checkInternetConnectionAsync(std::string url = {});

    std::size_t pendingCount() const { return m_probes.size(); }
    const NetworkSettings& settings() const { return m_settings; }

private:
    struct Probe;
    void advance();

    std::shared_ptr<rx::MainLoop> m_loop;
    NetworkSettings m_settings;
    HttpTransport m_transport;
    std::vector<std::unique_ptr<Probe>> m_probes;
    rx::Subscription m_frames;
    rx::CompositeSubscription m_actions;
};

}
