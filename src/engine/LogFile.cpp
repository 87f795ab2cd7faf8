#include "LogFile.h"
#include "RegularFile.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

namespace engine {

namespace {

spdlog::level::level_enum spdlogLevel(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}

LogFile::LogFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t oldFiles)
{
    // spdlog's own open would wait for ever on a pipe and write into a device: such a log is skipped.
    Result<std::FILE*> usable = appendToRegularFile(file);
    if (!usable) {
        Log::warning("Cannot open the log file {0} ({1}); logging to the console only", file.string(), usable.error());
        return;
    }
    std::fclose(*usable);
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), maxBytes, oldFiles);
        m_logger = std::make_unique<spdlog::logger>("coilix", std::move(sink));
    } catch (const spdlog::spdlog_ex& failure) {
        Log::warning("Cannot open the log file {0} ({1}); logging to the console only", file.string(), std::string(failure.what()));
        return;
    }
    // The level goes in as part of the text: spdlog names two levels otherwise than we do ("warn", "err").
    m_logger->set_pattern("%Y-%m-%d %H:%M:%S [%v");
    m_logger->set_level(spdlog::level::trace);
    m_logger->flush_on(spdlog::level::trace);
    m_previous = Log::setSink(this);
    m_installed = true;
}

LogFile::~LogFile()
{
    if (m_installed)
        Log::setSink(m_previous);
}

void LogFile::write(LogLevel level, std::string_view text)
{
    std::string line;
    line.reserve(text.size() + 10);
    line += toString(level);
    line += "] ";
    line += text;
    try {
        m_logger->log(spdlogLevel(level), spdlog::string_view_t(line.data(), line.size()));
    } catch (const spdlog::spdlog_ex&) {
        // A full disk or a vanished directory: the console still gets the line below.
    }
    // The console keeps the previous sink's view (stderr by default).
    LogSink* previous = m_previous;
    Log::setSink(previous);
    Log::write(level, text);
    Log::setSink(this);
}

}
