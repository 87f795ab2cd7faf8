/*
 * Steps borrowed easy handles through one multi handle and keeps its own list of them, which
 * decides what detach() may remove and what the destructor must release. advance() runs the
 * transfers, then drains libcurl's message queue and detaches each handle reported as done.
 */
#include "CurlMulti.h"

#include <curl/curl.h>

#include <algorithm>

namespace framework {

namespace {

bool initialiseCurlOnce()
{
    // The function-local static runs the global set-up once for all objects; a failure is
    // remembered too, so later objects also stay without a multi handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

}

CurlMulti::CurlMulti()
{
    if (initialiseCurlOnce())
        m_multi = curl_multi_init();
}

CurlMulti::~CurlMulti()
{
    if (!m_multi)
        return;
    for (void* easy : m_attached)
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

bool CurlMulti::attach(void* easy)
{
    if (!m_multi || !easy || curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK)
        return false;
    m_attached.push_back(easy);
    return true;
}

void CurlMulti::detach(void* easy)
{
    // A handle not in the list is ignored, so detaching one that advance() already gave back does
    // nothing.
    auto found = std::find(m_attached.begin(), m_attached.end(), easy);
    if (found == m_attached.end())
        return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    m_attached.erase(found);
}

std::vector<CurlMulti::Finished> CurlMulti::advance()
{
    std::vector<Finished> finished;
    if (!m_multi || m_attached.empty())
        return finished;
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // The message is libcurl's until the handle is removed: read it first.
        finished.push_back({ easy, static_cast<int>(message->data.result), status });
        detach(easy);
    }
    return finished;
}

}
