#include "sdk/analytics/AnalyticsCallLog.h"

#include "engine/DateText.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sdk {

namespace {

// Past this much waiting text a line is written at once, so a burst between two frames stays bounded.
constexpr std::size_t kPendingLimit = 64 * 1024;

}

AnalyticsCallLog::AnalyticsCallLog(std::string backend, std::shared_ptr<const engine::Clock> clock,
    std::optional<std::filesystem::path> file)
    : m_backend(std::move(backend))
    , m_clock(std::move(clock))
    , m_file(std::move(file))
{
    if (m_file)
        open();
}

AnalyticsCallLog::~AnalyticsCallLog()
{
    flush();
    if (m_out)
        std::fclose(m_out);
}

void AnalyticsCallLog::open()
{
    std::error_code error;
    std::filesystem::create_directories(m_file->parent_path(), error);
    if (auto size = std::filesystem::file_size(*m_file, error); !error && size > kRotateBytes) {
        std::filesystem::path older = *m_file;
        older += ".1";
        std::filesystem::rename(*m_file, older, error);
    }
    m_out = std::fopen(m_file->c_str(), "ab");
    if (!m_out)
        warnOnce("cannot be opened (" + std::string(std::strerror(errno)) + ")");
}

void AnalyticsCallLog::append(std::string_view call, CallFields fields)
{
    // The line is written by hand around the fields' own text: building one more JSON object per call
    // (and dumping it) was most of a call's cost. The date text is remade once a second at most.
    const engine::DateTime now = m_clock->utcNow().truncatedToSeconds();
    if (m_atText.empty() || now != m_at) {
        m_at = now;
        m_atText = engine::toDateText(now);
    }
    std::string text;
    text.reserve(64 + call.size());
    text += "{\"at\":\"";
    text += m_atText;
    text += "\",\"call\":";
    text += CallFields(call).dump();
    if (fields.is_object() && !fields.empty()) {
        // Replacement of broken UTF-8 keeps a line that quotes a sender's odd text readable instead of throwing.
        const std::string rest = fields.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        text += ',';
        text.append(rest, 1, std::string::npos);
    } else {
        text += '}';
    }
    ++m_lineCount;
    if (m_out) {
        m_pending += text;
        m_pending += '\n';
        if (m_pending.size() > kPendingLimit)
            flush();
    }
    m_recent.push_back(std::move(text));
    if (m_recent.size() > kRecentLines)
        m_recent.pop_front();
}

void AnalyticsCallLog::flush()
{
    if (!m_out || m_pending.empty())
        return;
    const bool written = std::fwrite(m_pending.data(), 1, m_pending.size(), m_out) == m_pending.size()
        && std::fflush(m_out) == 0;
    m_pending.clear();
    if (!written) {
        warnOnce("cannot be written (" + std::string(std::strerror(errno)) + ")");
        std::fclose(m_out);
        m_out = nullptr;
    }
}

void AnalyticsCallLog::warnOnce(const std::string& what)
{
    if (m_warned)
        return;
    m_warned = true;
    engine::Log::warning("The " + m_backend + " analytics log " + m_file->string() + " " + what
        + "; its calls are kept in memory only");
}

}
