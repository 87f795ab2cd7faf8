/*
 * Sends each line that passes the log's level to one sink: the calling thread's own if set, else
 * the installed one, else stderr. Setting a sink or the log's level hands back the old value,
 * which the capturing classes keep and put back in their destructors. Nested captures must
 * therefore end in the reverse order of their making.
 */
#include "Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

class StderrSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override
    {
        // A second filter after the log's own level: with setLevel(Debug) and this minimum still
        // at Info, a debug line gets this far and is dropped.
        if (level < minimum)
            return;
        // A string_view need not end in a null character, so the lengths go in as precisions,
        // which fprintf takes as int.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()), toString(level).data(),
            static_cast<int>(text.size()), text.data());
    }
    LogLevel minimum { LogLevel::Info };
};

StderrSink& stderrSink()
{
    static StderrSink sink;
    return sink;
}

LogSink*& currentSink()
{
    static LogSink* sink = nullptr;
    return sink;
}

LogSink*& threadSink()
{
    thread_local LogSink* sink = nullptr;
    return sink;
}

}

std::string_view toString(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

std::optional<LogLevel> logLevelNamed(std::string_view name)
{
    for (LogLevel level : { LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error }) {
        if (toString(level) == name)
            return level;
    }
    return std::nullopt;
}

void Log::write(LogLevel level, std::string_view text)
{
    if (!enabled(level))
        return;
    if (LogSink* own = threadSink()) {
        own->write(level, text);
        return;
    }
    LogSink* sink = currentSink();
    (sink ? *sink : static_cast<LogSink&>(stderrSink())).write(level, text);
}

LogSink* Log::setThreadSink(LogSink* sink)
{
    return std::exchange(threadSink(), sink);
}

LogSink* Log::setSink(LogSink* sink)
{
    return std::exchange(currentSink(), sink);
}

void Log::setMinimumLevel(LogLevel level)
{
    stderrSink().minimum = level;
}

LogLevel Log::setLevel(LogLevel level)
{
    return std::exchange(s_level, level);
}

CapturingLog::CapturingLog()
    : m_previous(Log::setSink(this))
    , m_previousLevel(Log::setLevel(LogLevel::Debug))
{
}

CapturingLog::~CapturingLog()
{
    Log::setSink(m_previous);
    Log::setLevel(m_previousLevel);
}

void CapturingLog::write(LogLevel level, std::string_view text)
{
    m_lines.push_back({ level, std::string(text) });
    // Calls the previous sink directly, since Log::write() could bring the line back here; null
    // stands for the default stderr sink.
    if (m_echo)
        (m_previous ? *m_previous : static_cast<LogSink&>(stderrSink())).write(level, text);
}

// Whole lines are compared, so "won" does not match "Level 2 won".
bool CapturingLog::contains(std::string_view text) const
{
    return count(text) > 0;
}

bool CapturingLog::contains(LogLevel level, std::string_view text) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& line) { return line.level == level && line.text == text; });
}

std::size_t CapturingLog::count(std::string_view text) const
{
    return static_cast<std::size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) { return line.text == text; }));
}

std::size_t CapturingLog::count(LogLevel level) const
{
    return static_cast<std::size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

ThreadCapturingLog::ThreadCapturingLog()
    : m_previous(Log::setThreadSink(this))
{
}

ThreadCapturingLog::~ThreadCapturingLog()
{
    // Acts on the calling thread's sink, so the object must be destroyed on the thread that made
    // it.
    Log::setThreadSink(m_previous);
}

}
