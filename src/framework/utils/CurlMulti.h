// CurlMulti: one libcurl multi handle whose transfers advance a non-blocking step at a time, so that no frame
// waits on the network.
//
// Each owner of HTTP transfers (the internet probe, the text fetch, the collector client) keeps one. The first
// one made initialises libcurl for the process. The owner makes and sets up each easy handle, attach()es it,
// and calls advance() once a frame while any is attached; each transfer that has finished comes back already
// detached, with libcurl's code and the HTTP status, for the owner to read and free. The owner frees every easy
// handle it made, and detach()es one it gives up on before freeing it; handles still attached when the multi
// handle goes are detached (libcurl wants that before its cleanup), never freed. Handles are void* (as libcurl's
// own CURL is) so that curl.h stays out of the owners' headers. One thread.
#pragma once

#include <cstddef>
#include <vector>

namespace framework {

class CurlMulti {
public:
    struct Finished {
        void* easy;
        // libcurl's CURLcode for the transfer (0 is CURLE_OK).
        int code;
        // The HTTP status of the answer; 0 when none came.
        long status;
    };

    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // False when libcurl could not be initialised or gave no multi handle; attach() then refuses every handle.
    bool ready() const { return m_multi != nullptr; }
    bool attach(void* easy);
    void detach(void* easy);
    std::size_t attachedCount() const { return m_attached.size(); }

    // One non-blocking step of every attached transfer; those that finished, detached, in libcurl's order.
    std::vector<Finished> advance();

private:
    void* m_multi { nullptr };
    std::vector<void*> m_attached;
};

}
