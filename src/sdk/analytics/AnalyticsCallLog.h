// AnalyticsCallLog: what one analytics SDK stand-in was asked to do, one JSON object a line, so a person can
// read what the real SDK would have sent.
//
// Each line is {"at": "<UTC date text>", "call": "<operation>", ...the call's own fields}, with the fields in
// the order the call gave them. The main thread only notes a call (its time and its fields, copied as
// CallRecord bytes into a buffer kept from frame to frame); flush(), once a frame, hands the frame's calls to the CallLogWriter, which builds the
// lines and appends them to the file (a run adds to what earlier runs wrote; a file past kRotateBytes at
// opening is moved to "<file>.1" first) in one write. sync() waits until everything noted is written: the
// owner syncs when the application pauses and at the end, so nothing noted is lost then; a crash loses what
// the writer had not yet written. A file that cannot be opened or written gives one warning (on the main
// thread) and the log goes on in memory. Without a file the lines are kept in memory only. Either way the
// last kRecentLines lines stay readable through recent(). One thread calls it; the writer may be another.
#pragma once

#include "sdk/analytics/CallLogWriter.h"
#include "sdk/analytics/CallRecord.h"

#include "engine/Clock.h"
#include "engine/DateTime.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class AnalyticsCallLog {
public:
    static constexpr std::size_t kRecentLines = 200;
    static constexpr std::uintmax_t kRotateBytes = 8u * 1024u * 1024u;

    // Without a writer the platform's own is made (makePlatformCallLogWriter).
    AnalyticsCallLog(std::string backend, std::shared_ptr<const engine::Clock> clock,
        std::optional<std::filesystem::path> file = std::nullopt, std::shared_ptr<CallLogWriter> writer = {});
    ~AnalyticsCallLog();
    AnalyticsCallLog(const AnalyticsCallLog&) = delete;
    AnalyticsCallLog& operator=(const AnalyticsCallLog&) = delete;

    // Notes a call named `call`; `writeFields(CallFieldsWriter&)` writes its fields, key by key, at once.
    template<class WriteFields>
        requires std::invocable<WriteFields, CallFieldsWriter&>
    void append(std::string_view call, WriteFields&& writeFields)
    {
        CallFieldsWriter fields = beginCall(call);
        writeFields(fields);
        endCall(fields);
    }
    // A call whose fields are made as JSON already (an object, or null for none): calls made once a run.
    void append(std::string_view call, const CallFields& fields = {});
    // Hands the calls noted since the last flush to the writer.
    void flush();
    // flush(), then waits until they are written.
    void sync();

    const std::string& backend() const { return m_backend; }
    const std::optional<std::filesystem::path>& file() const { return m_file; }
    // The last kRecentLines lines; syncs first.
    std::deque<std::string> recent();
    std::uint64_t lineCount() const { return m_lineCount; }

private:
    // What the writer works on: the file and the recent lines. Touched by one job at a time; the main
    // thread reads it after a sync only, but for what the writer hands back, which it takes under the lock.
    struct Output {
        std::FILE* out { nullptr };
        std::deque<std::string> recent;
        std::int64_t atTicks { -1 };
        std::string atText;
        std::mutex handBackLock;
        std::string failure; // set by the writer when a write fails, reported by the main thread
        // Buffers written out, handed back to be filled again: a buffer that keeps its size saves the main
        // thread from taking new memory (and new pages) every frame.
        std::vector<std::string> spare;
        ~Output();
        void write(std::string& calls);
        std::string line(std::string_view calls, std::size_t& at);
    };

    CallFieldsWriter beginCall(std::string_view call);
    void endCall(CallFieldsWriter& fields);
    void open();
    // Takes back a spare buffer and reports a failed write.
    void takeBack();
    void warnOnce(const std::string& what);

    std::string m_backend;
    std::shared_ptr<const engine::Clock> m_clock;
    std::optional<std::filesystem::path> m_file;
    std::shared_ptr<CallLogWriter> m_writer;
    std::shared_ptr<Output> m_output;
    // The calls noted since the last flush, as CallRecord bytes: per call its time (ticks), its name, its fields.
    std::string m_noted;
    std::uint64_t m_lineCount { 0 };
    bool m_warned { false };
};

}
