// Every reader of a file the game is given, and every writer that appends to one, against what may stand at
// the path instead of a file: a named pipe nobody writes to or reads from, a directory, a link to an endless
// device (/dev/zero), a link that loops. Each refuses at once with a sentence naming the file (a reader that
// waited on the pipe would be stopped by the alarm, failing the test; one that read the device would run out
// of memory), and the game's own files (the log, an analytics log, the notification schedule, the collector
// queue) are skipped or set aside with a warning.
#include "app/PlayScript.h"

#include "support/ScratchDirectory.h"

#include "sdk/LocalNotifications.h"
#include "sdk/RemoteTemplate.h"
#include "sdk/analytics/AnalyticsCallLog.h"
#include "sdk/collector/CollectorQueue.h"
#include "sdk/mediation/MediationScript.h"

#include "engine/Log.h"
#include "engine/LogFile.h"
#include "engine/RegularFile.h"
#include "engine/SystemClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader that waits for ever ends the test here instead of hanging the suite.
class Alarm {
public:
    explicit Alarm(unsigned seconds) { ::alarm(seconds); }
    ~Alarm() { ::alarm(0); }
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;
};

struct Standing {
    const char* name;
    void (*make)(const std::filesystem::path& at);
};

const Standing kStandings[] = {
    { "a named pipe", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); } },
    { "a directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); } },
    { "a link to /dev/zero", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); } },
    { "a link that loops", [](const std::filesystem::path& at) { std::filesystem::create_symlink(at.filename(), at); } },
};

// What the reader said about the file: its error, or the warning it logged; empty when it took the file.
using Reader = std::function<std::string(const std::filesystem::path&)>;

std::string errorOf(const engine::Result<std::string>& read)
{
    return read ? std::string() : read.error();
}

std::string warningOf(const engine::CapturingLog& log)
{
    for (const engine::LogLine& line : log.lines())
        if (line.level == engine::LogLevel::Warning)
            return line.text;
    return {};
}

struct Case {
    const char* reader;
    Reader refusal;
};

const Case kReaders[] = {
    { "remote-config template", [](const std::filesystem::path& file) { return errorOf(sdk::RemoteTemplate::readFile(file.string())); } },
    { "mediation script",
        [](const std::filesystem::path& file) {
            auto read = sdk::readMediationScript(file);
            return read ? std::string() : read.error();
        } },
    { "play script", [](const std::filesystem::path& file) { return errorOf(app::readPlayScript(file.string())); } },
    { "notification schedule",
        [](const std::filesystem::path& file) {
            engine::CapturingLog log;
            const sdk::LocalNotifications service({}, file);
            EXPECT_TRUE(service.scheduled().empty());
            return warningOf(log);
        } },
    { "log",
        [](const std::filesystem::path& file) {
            engine::CapturingLog log;
            const engine::LogFile sink(file);
            EXPECT_FALSE(sink.isOpen());
            return warningOf(log);
        } },
    { "analytics log",
        [](const std::filesystem::path& file) {
            engine::CapturingLog log;
            sdk::AnalyticsCallLog calls("Firebase", std::make_shared<engine::SystemClock>(), file);
            calls.append("logEvent", sdk::CallFields::object());
            return warningOf(log);
        } },
    { "collector queue",
        [](const std::filesystem::path& file) {
            const sdk::CollectorQueue::Opened opened = sdk::CollectorQueue::open(file, 100);
            EXPECT_TRUE(opened.queue) << "the events are kept in memory";
            return opened.warning.value_or("");
        } },
};

TEST(ReadersRefuseNonFiles, EachReaderRefusesAtOnceNamingTheFile)
{
    for (const Case& reader : kReaders) {
        for (const Standing& standing : kStandings) {
            SCOPED_TRACE(std::string(reader.reader) + " at " + standing.name);
            testsupport::ScratchDirectory dir;
            const std::filesystem::path file = dir / "the-file";
            standing.make(file);
            const Alarm alarm(20);
            const std::string said = reader.refusal(file);
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
            const bool why = said.find("not a regular file") != std::string::npos || said.find("Too many levels of symbolic links") != std::string::npos;
            EXPECT_TRUE(why) << said;
        }
    }
}

// The schedule is the game's own: what stood in its place is set aside, and the next save writes a file.
TEST(ReadersRefuseNonFiles, ANotificationScheduleThatIsNoFileIsSetAsideAndWrittenAnew)
{
    testsupport::ScratchDirectory dir;
    const std::filesystem::path file = dir / "notifications.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const Alarm alarm(20);
    engine::CapturingLog log;
    sdk::LocalNotifications service({}, file);
    EXPECT_EQ(warningOf(log),
        "Notifications: " + file.string() + " cannot be read (not a regular file (a named pipe)); moved to " + file.string()
            + ".unreadable, the schedule starts empty");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "notifications.json.unreadable"));
    service.registerChannel({ "default_channel", "Default Channel", "Notifications" });
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// `--script DIR` used to run nothing and exit 0.
TEST(ReadersRefuseNonFiles, APlayScriptFromADirectoryIsAnError)
{
    testsupport::ScratchDirectory dir;
    const auto fromDirectory = app::readPlayScript(dir.path().string());
    ASSERT_FALSE(fromDirectory);
    EXPECT_EQ(fromDirectory.error(), "--script: " + dir.path().string() + ": not a regular file (a directory)");

}

}
