/*
 * Stamps each line with the UTC time, appends it to a file and forwards it to the previous sink.
 * The constructor installs the sink after the file has opened, and the destructor uninstalls it
 * before closing, so Log never writes to a closed file.
 */
#include "LogFile.h"

#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>

namespace engine {

LogFile::LogFile(const std::filesystem::path& file)
    : m_file(std::fopen(file.c_str(), "a"))
{
    if (!m_file) {
        Log::warning("Cannot open the log file {0}; logging to the console only", file.string());
        return;
    }
    m_previous = Log::setSink(this);
    m_installed = true;
}

LogFile::~LogFile()
{
    if (m_installed)
        Log::setSink(m_previous);
    if (m_file)
        std::fclose(m_file);
}

void LogFile::write(LogLevel level, std::string_view text)
{
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    fmt::print(m_file, "{:%Y-%m-%d %H:%M:%S} [{}] {}\n", now, toString(level), text);
    // Flushed per line, so that a later crash does not lose it.
    std::fflush(m_file);
    // The console keeps the previous sink's view (stderr by default).
    LogSink* previous = m_previous;
    // Swapping sinks lets Log::write resolve a null previous sink to the default and keeps it from
    // calling this method again.
    Log::setSink(previous);
    Log::write(level, text);
    Log::setSink(this);
}

}
