// Log: the engine's log of fixed texts in four levels, with a replaceable sink.
//
// Game code logs fixed texts, optionally with numbered holes ("Level {0} won"), at information, warning or
// error; debug is for chatter a player's log does not need (what happens every frame, every tap, every
// analytics event). Lines below the log's level (information unless set) go nowhere and a debug line below
// it is not even formatted. Lines that pass go to the installed sink; the default one writes to stderr from
// its own minimum level. Tests install a CapturingLog to assert on lines: it keeps every level, debug
// included. The installed sink is the main thread's; a worker thread that runs code which logs (a World of its
// own) installs a thread sink for itself, which takes that thread's lines instead.
#pragma once

#include "TextFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error", as the command line names them.
std::optional<LogLevel> logLevelNamed(std::string_view name);

std::string_view toString(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

class Log {
public:
    static void write(LogLevel level, std::string_view text);
    static bool enabled(LogLevel level) { return level >= s_level; }

    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template<class A, class... Rest>
    static void debug(std::string_view pattern, const A& a, const Rest&... rest)
    {
        if (enabled(LogLevel::Debug))
            debug(format(pattern, a, rest...));
    }
    template<class A, class... Rest>
    static void info(std::string_view pattern, const A& a, const Rest&... rest) { info(format(pattern, a, rest...)); }
    template<class A, class... Rest>
    static void warning(std::string_view pattern, const A& a, const Rest&... rest) { warning(format(pattern, a, rest...)); }
    template<class A, class... Rest>
    static void error(std::string_view pattern, const A& a, const Rest&... rest) { error(format(pattern, a, rest...)); }

    // Returns the sink that was installed before; nullptr restores the default stderr sink.
    static LogSink* setSink(LogSink* sink);
    // This thread's own sink, in place of the installed one while set; returns the one set before (nullptr:
    // none, the thread writes to the installed sink).
    static LogSink* setThreadSink(LogSink* sink);
    // Lines below this level are dropped by the default sink (the capturing sink keeps everything).
    static void setMinimumLevel(LogLevel level);
    // Lines below this level are written nowhere; returns the level before.
    static LogLevel setLevel(LogLevel level);
    static LogLevel level() { return s_level; }

private:
    static inline LogLevel s_level { LogLevel::Info };
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Installs itself for its lifetime and keeps every line, debug ones too (it lowers the log's level while it
// lives); the previous sink and level are restored afterwards.
class CapturingLog final : public LogSink {
public:
    CapturingLog();
    ~CapturingLog() override;
    CapturingLog(const CapturingLog&) = delete;
    CapturingLog& operator=(const CapturingLog&) = delete;

    void write(LogLevel level, std::string_view text) override;

    const std::vector<LogLine>& lines() const { return m_lines; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    std::size_t count(std::string_view text) const;
    std::size_t count(LogLevel level) const;
    void clear() { m_lines.clear(); }
    // When on, lines are also passed to the sink that was installed before.
    void setEcho(bool echo) { m_echo = echo; }

private:
    std::vector<LogLine> m_lines;
    LogSink* m_previous { nullptr };
    LogLevel m_previousLevel { LogLevel::Info };
    bool m_echo { false };
};

// Installs itself as this thread's sink for its lifetime and keeps the thread's lines (a worker's World).
class ThreadCapturingLog final : public LogSink {
public:
    ThreadCapturingLog();
    ~ThreadCapturingLog() override;
    ThreadCapturingLog(const ThreadCapturingLog&) = delete;
    ThreadCapturingLog& operator=(const ThreadCapturingLog&) = delete;

    void write(LogLevel level, std::string_view text) override { m_lines.push_back({ level, std::string(text) }); }
    const std::vector<LogLine>& lines() const { return m_lines; }

private:
    std::vector<LogLine> m_lines;
    LogSink* m_previous { nullptr };
};

}
