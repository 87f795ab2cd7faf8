// LogFile: a log sink that writes every line to a file that rotates, and passes it on to the sink installed
// before it.
//
// The program installs one for its run (the file lives in the state directory). Lines are timestamped
// ("2026-11-01 12:00:00 [warning] text") and flushed one by one, so a crash loses none. Past `maxBytes` the
// file is moved to "<stem>.1<ext>" (the older ones one number up, the oldest of `oldFiles` dropped) and a new
// one begun, so the log of a long run stays within (oldFiles + 1) x maxBytes. spdlog's rotating file sink
// does the writing. A file that cannot be opened, or is not a regular file (a pipe is never
// waited on, a device never written), leaves logging to the previous sink alone, after one warning there.
#pragma once

#include "Log.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace spdlog {
class logger;
}

namespace engine {

class LogFile final : public LogSink {
public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kOldFiles = 3;

    explicit LogFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxBytes, std::size_t oldFiles = kOldFiles);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return m_logger != nullptr; }
    void write(LogLevel level, std::string_view text) override;

private:
    std::unique_ptr<spdlog::logger> m_logger;
    LogSink* m_previous { nullptr };
    bool m_installed { false };
};

}
