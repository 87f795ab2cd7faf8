/*
 * Notes calls cheaply on the calling thread and turns them into JSON lines in jobs given to a
 * CallLogWriter. A call goes through beginCall, the caller's fields and endCall into m_noted;
 * flush() moves that buffer into a job, and Output::write decodes it, appends to the file and
 * hands the buffer back. Jobs share ownership of Output, so it lives as long as the last of them.
 * Only the spare buffers and the failure text cross back while jobs may run, under handBackLock;
 * the rest of Output is read after a drain.
 */
#include "sdk/analytics/AnalyticsCallLog.h"

#include "engine/DateText.h"
#include "engine/Log.h"
#include "engine/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sdk {

namespace {

// Past this many bytes of calls noted in one frame they are handed over at once, so a burst stays bounded.
constexpr std::size_t kNotedLimit = 256 * 1024;

}

AnalyticsCallLog::AnalyticsCallLog(std::string backend, std::shared_ptr<const engine::Clock> clock,
    std::optional<std::filesystem::path> file, std::shared_ptr<CallLogWriter> writer)
    : m_backend(std::move(backend))
    , m_clock(std::move(clock))
    , m_file(std::move(file))
    , m_writer(writer ? std::move(writer) : makePlatformCallLogWriter())
    , m_output(std::make_shared<Output>())
{
    if (m_file)
        open();
}

AnalyticsCallLog::~AnalyticsCallLog()
{
    sync();
}

// Runs when the last owner lets go, be it the log or a job still held by the writer, so the file
// is not closed under a pending write.
AnalyticsCallLog::Output::~Output()
{
    if (out)
        std::fclose(out);
}

// Called from the constructor only, before any job is posted, which is why it may set
// m_output->out without a lock.
void AnalyticsCallLog::open()
{
    std::error_code error;
    std::filesystem::create_directories(m_file->parent_path(), error);
    // A missing file sets the error and skips the move. The size must exceed the limit: a file of
    // exactly 8,388,608 bytes is still appended to. If the rename fails, the run goes on with the
    // old file.
    if (auto size = std::filesystem::file_size(*m_file, error); !error && size > kRotateBytes) {
        std::filesystem::path older = *m_file;
        older += ".1";
        std::filesystem::rename(*m_file, older, error);
    }
    // Never waits on a pipe or writes into a device: what is not a regular file is skipped with the warning.
    engine::Result<std::FILE*> opened = engine::appendToRegularFile(*m_file);
    if (opened)
        m_output->out = *opened;
    else
        warnOnce("cannot be opened (" + opened.error() + ")");
}

CallFieldsWriter AnalyticsCallLog::beginCall(std::string_view call)
{
    // Time, name, fields: Output::line reads them back in this order, so the two must change
    // together. Whole seconds let calls within one second share a date text.
    writeCallInteger(m_noted, m_clock->utcNow().truncatedToSeconds().ticks());
    writeCallText(m_noted, call);
    CallFieldsWriter fields(m_noted);
    fields.beginObject();
    // The object stays open until endCall. Until then m_noted ends in half a record, so the code
    // that writes the fields must not append to this log or flush it.
    return fields;
}

void AnalyticsCallLog::endCall(CallFieldsWriter& fields)
{
    fields.endObject();
    ++m_lineCount;
    if (m_noted.size() >= kNotedLimit)
        flush();
}

void AnalyticsCallLog::append(std::string_view call, const CallFields& fields)
{
    append(call, [&](CallFieldsWriter& writer) {
        if (fields.is_object()) {
            for (const auto& [name, member] : fields.items())
                writer.key(name).json(member);
        }
    });
}

void AnalyticsCallLog::flush()
{
    // Comes before the empty check, so a failed write is reported even in a frame that noted
    // nothing.
    takeBack();
    if (m_noted.empty())
        return;
    m_writer->post([output = m_output, calls = std::move(m_noted)]() mutable { output->write(calls); });
    // A moved-from string has an unspecified content, so it is cleared before it is used again.
    m_noted.clear();
    std::lock_guard lock(m_output->handBackLock);
    if (!m_output->spare.empty()) {
        m_noted.swap(m_output->spare.back());
        m_output->spare.pop_back();
    }
}

void AnalyticsCallLog::sync()
{
    flush();
    m_writer->drain();
    // The drained jobs may have failed just now; without this second look the warning would wait
    // for the next flush.
    takeBack();
}

std::deque<std::string> AnalyticsCallLog::recent()
{
    sync();
    return m_output->recent;
}

// The line is written by hand around the fields' own text: building one more JSON object per call (and
// dumping it) was most of a call's cost. The date text is remade once a second at most.
std::string AnalyticsCallLog::Output::line(std::string_view calls, std::size_t& at)
{
    const std::int64_t ticks = readCallInteger(calls, at);
    if (atText.empty() || ticks != atTicks) {
        atTicks = ticks;
        const auto when = engine::DateTime::fromTicks(ticks, engine::DateTimeKind::Utc);
        atText = when ? engine::toDateText(*when) : std::string();
    }
    const std::string_view call = readCallText(calls, at);
    const CallFields fields = readCallValue(calls, at);
    // The fields' object is spliced in by dropping its first brace: {"x":1} becomes "x":1} after
    // the comma, and its closing brace ends the whole line.
    std::string text;
    text.reserve(64 + call.size());
    text += "{\"at\":\"";
    text += atText;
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
    return text;
}

void AnalyticsCallLog::Output::write(std::string& calls)
{
    std::string pending;
    // No step in the loop head: line() moves `at` past one whole record each time.
    for (std::size_t at = 0; at < calls.size();) {
        std::string text = line(calls, at);
        if (out) {
            pending += text;
            pending += '\n';
        }
        recent.push_back(std::move(text));
        if (recent.size() > kRecentLines)
            recent.pop_front();
    }
    calls.clear();
    bool failed = false;
    std::string reason;
    if (out && !pending.empty()) {
        failed = std::fwrite(pending.data(), 1, pending.size(), out) != pending.size() || std::fflush(out) != 0;
        if (failed) {
            // The reason is taken before fclose, which may change errno. With out set to null,
            // later batches go to the recent lines only.
            reason = std::strerror(errno);
            std::fclose(out);
            out = nullptr;
        }
    }
    // Locked only after the disk work, so the thread that calls flush() does not wait here for a
    // slow write.
    std::lock_guard lock(handBackLock);
    if (failed)
        failure = "cannot be written (" + reason + ")";
    spare.push_back(std::move(calls));
}

void AnalyticsCallLog::takeBack()
{
    std::string failure;
    {
        std::lock_guard lock(m_output->handBackLock);
        failure.swap(m_output->failure);
    }
    if (!failure.empty())
        warnOnce(failure);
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
