// Log: the engine's three-level log of fixed texts, with a replaceable sink.
//
// Game code logs fixed texts, optionally with numbered holes ("Level {0} won"). Lines go to the installed
// sink; the default one writes to stderr. Tests install a CapturingLog to assert on lines. One thread only.
#pragma once

#include "TextFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

class Log {
public:
    static void write(LogLevel level, std::string_view text);

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template<class A, class... Rest>
    static void info(std::string_view pattern, const A& a, const Rest&... rest) { info(format(pattern, a, rest...)); }
    template<class A, class... Rest>
    static void warning(std::string_view pattern, const A& a, const Rest&... rest) { warning(format(pattern, a, rest...)); }
    template<class A, class... Rest>
    static void error(std::string_view pattern, const A& a, const Rest&... rest) { error(format(pattern, a, rest...)); }

    // Returns the sink that was installed before; nullptr restores the default stderr sink.
    static LogSink* setSink(LogSink* sink);
    // Lines below this level are dropped by the default sink (the capturing sink keeps everything).
    static void setMinimumLevel(LogLevel level);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Installs itself for its lifetime and keeps every line; the previous sink is restored afterwards.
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
    bool m_echo { false };
};

}
