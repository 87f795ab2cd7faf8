// LogFile: a log sink that appends every line to a file and passes it on to the sink installed before it.
//
// The program installs one for its run (the file lives in the state directory); a file that cannot be
// opened leaves logging to the previous sink alone, after one warning there.
#pragma once

#include "Log.h"

#include <cstdio>
#include <filesystem>

namespace engine {

class LogFile final : public LogSink {
public:
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    void write(LogLevel level, std::string_view text) override;

private:
    std::FILE* m_file { nullptr };
    LogSink* m_previous { nullptr };
    bool m_installed { false };
};

}
