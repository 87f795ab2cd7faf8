// HttpTextFetch: GETs of small texts (a remote-config template) whose answers arrive on the main loop.
//
// The requests share one HttpTransport (libcurl on the desktop, fetch in the browser), advanced once per frame
// with a non-blocking step while any is in flight, so no frame waits on the network. A request ends with the
// body of a 2xx answer, or an error naming the address and what went wrong: the status, a refused or failed
// connection, the time-out (the whole request, connection included), or a body past the size limit.
//
// Addresses are checked before anything is sent: https anywhere; http only to the loopback host (127.0.0.0/8,
// localhost, [::1]), since a text fetched in the clear from elsewhere could be anyone's. Redirects are not
// followed, so an allowed address cannot hand the request on to one that is not.
#pragma once

#include "framework/utils/HttpTransport.h"

#include "rx/MainLoop.h"

#include "engine/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// Why an address may not be fetched, or nothing when it may.
engine::Result<void> checkFetchAddress(const std::string& url);

class HttpTextFetch {
public:
    using Done = std::function<void(engine::Result<std::string>)>;

    explicit HttpTextFetch(rx::MainLoop& loop);
    ~HttpTextFetch();
    HttpTextFetch(const HttpTextFetch&) = delete;
    HttpTextFetch& operator=(const HttpTextFetch&) = delete;

    // done runs on a later frame, never inside get().
    void get(const std::string& url, double timeoutSeconds, std::size_t maxBytes, Done done);
    std::size_t pendingCount() const { return m_requests.size(); }

private:
    struct Request;
    void advance();
    void finishLater(Done done, engine::Result<std::string> result);

    rx::MainLoop& m_loop;
    framework::HttpTransport m_transport;
    std::vector<std::unique_ptr<Request>> m_requests;
    rx::Subscription m_frames;
    rx::CompositeSubscription m_later;
};

}
