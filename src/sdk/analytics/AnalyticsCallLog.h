// AnalyticsCallLog: what one analytics SDK stand-in was asked to do, one JSON object a line, so a person can
// read what the real SDK would have sent.
//
// Each line is {"at": "<UTC date text>", "call": "<operation>", ...the call's own fields}, with the fields in
// the order the call gave them. With a file the lines are appended to it (a run adds to what earlier runs
// wrote; a file past kRotateBytes at opening is moved to "<file>.1" first) through a buffer that flush()
// empties: the owner flushes once a frame, so a frame's calls cost no disk write each. A file that cannot
// be opened or written gives one warning and the log goes on in memory. Without a file the lines are kept
// in memory only. Either way the last kRecentLines lines stay readable through recent().
// One thread.
#pragma once

#include "engine/Clock.h"
#include "engine/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

using CallFields = nlohmann::ordered_json;

class AnalyticsCallLog {
public:
    static constexpr std::size_t kRecentLines = 200;
    static constexpr std::uintmax_t kRotateBytes = 8u * 1024u * 1024u;

    AnalyticsCallLog(std::string backend, std::shared_ptr<const engine::Clock> clock,
        std::optional<std::filesystem::path> file = std::nullopt);
    ~AnalyticsCallLog();
    AnalyticsCallLog(const AnalyticsCallLog&) = delete;
    AnalyticsCallLog& operator=(const AnalyticsCallLog&) = delete;

    // `fields` must be an object (or null for a call without fields).
    void append(std::string_view call, CallFields fields = {});
    void flush();

    const std::string& backend() const { return m_backend; }
    const std::optional<std::filesystem::path>& file() const { return m_file; }
    const std::deque<std::string>& recent() const { return m_recent; }
    std::uint64_t lineCount() const { return m_lineCount; }

private:
    void open();
    void warnOnce(const std::string& what);

    std::string m_backend;
    std::shared_ptr<const engine::Clock> m_clock;
    std::optional<std::filesystem::path> m_file;
    std::FILE* m_out { nullptr };
    std::string m_pending;
    std::deque<std::string> m_recent;
    std::uint64_t m_lineCount { 0 };
    engine::DateTime m_at;
    std::string m_atText;
    bool m_warned { false };
};

}
