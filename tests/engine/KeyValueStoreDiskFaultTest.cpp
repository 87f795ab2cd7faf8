// Disk faults under a sound save: a file-size limit, a read-only directory, a read-only file, a file that may
// not be read. Each run must warn once, play on, leave nothing half written and move nothing aside.
//
// Each case runs in a child process, so that its file-size limit and permissions stay there. Run as root (as
// in containers) the child first becomes an ordinary user, for whom permissions count.
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

constexpr uid_t kNobody = 65534;

void becomeOrdinaryUser(const std::filesystem::path& dir)
{
    if (::geteuid() != 0)
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        static_cast<void>(::chown(entry.path().c_str(), kNobody, kNobody));
    static_cast<void>(::chown(dir.c_str(), kNobody, kNobody));
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        _exit(97);
}

// What the child saw, as one line of text, or why it died.
std::string inChild(const std::filesystem::path& dir, const std::function<void()>& fault, const std::function<std::string()>& scenario)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // As the program itself does at start: past the limit a write fails instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        becomeOrdinaryUser(dir);
        fault();
        const std::string seen = scenario();
        static_cast<void>(::write(pipeEnds[1], seen.data(), seen.size()));
        _exit(0);
    }
    ::close(pipeEnds[1]);
    std::string seen;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "exited with " + std::to_string(WEXITSTATUS(status));
    return seen;
}

struct DiskFault {
    const char* name;
    // Applied in the child to the directory holding prefs.sqlite.
    void (*apply)(const std::filesystem::path& dir);
    // The player's level as the run sees it: the saved 57, or the default 0 when the file cannot be read.
    int levelSeen;
    const char* warning; // a part of the one warning
    // Whether a small write gets through while the fault lasts.
    bool smallWritesPass;
};

const DiskFault kDiskFaults[] = {
    { "FileSizeLimit", [](const std::filesystem::path&) {
         const rlimit limit { 96 * 1024, 96 * 1024 };
         setrlimit(RLIMIT_FSIZE, &limit);
     },
        57, "Could not write preferences to", true },
    { "ReadOnlyDirectory", [](const std::filesystem::path& dir) { ::chmod(dir.c_str(), 0555); }, 57, "cannot be opened for writing", false },
    // SQLite opens a file it may not write read-only without a word; the store sees it and opens it afresh at
    // every write-out, so that writing goes on once the permission is back.
    { "ReadOnlyFile", [](const std::filesystem::path& dir) { ::chmod((dir / "prefs.sqlite").c_str(), 0444); }, 57,
        "cannot be opened for writing (opened read-only: Permission denied)", false },
    { "UnreadableFile", [](const std::filesystem::path& dir) { ::chmod((dir / "prefs.sqlite").c_str(), 0); }, 0, "cannot be read", false },
};

class KeyValueStoreDiskFault : public ::testing::TestWithParam<DiskFault> {
protected:
    std::filesystem::path prefsFile() const { return m_dir / "prefs.sqlite"; }
    testsupport::ScratchDirectory m_dir;
};

// The run: read the level, win one (a small write), then try to store a large value (past the file-size
// limit), drop it again and write once more.
std::string playThrough(const std::filesystem::path& file)
{
    CapturingLog log;
    KeyValueStore store(file);
    const int seen = store.getInt("MyLevel");
    store.setInt("MyLevel", seen + 1);
    const bool smallWrite = static_cast<bool>(store.writeOut());
    store.setText("AnalyticsData", std::string(400'000, 'x'));
    const bool largeWrite = static_cast<bool>(store.writeOut());
    store.setText("AnalyticsData", "{}");
    const bool afterWrite = static_cast<bool>(store.writeOut());
    const std::string warning = log.count(LogLevel::Warning) > 0 ? log.lines().front().text : std::string();
    return "level " + std::to_string(seen) + (smallWrite ? ", small write passes" : ", small write fails")
        + (largeWrite ? ", large write passes" : ", large write fails") + (afterWrite ? ", retry passes" : ", retry fails")
        + ", warnings " + std::to_string(log.count(LogLevel::Warning)) + ", still " + std::to_string(store.getInt("MyLevel"))
        + "\n" + warning;
}

int storedLevel(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    int level = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW
            && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok") {
            sqlite3_stmt* row = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'MyLevel'", -1, &row, nullptr) == SQLITE_OK
                && sqlite3_step(row) == SQLITE_ROW)
                level = sqlite3_column_int(row, 0);
            sqlite3_finalize(row);
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return level;
}

TEST_P(KeyValueStoreDiskFault, WarnsOncePlaysOnAndKeepsTheSaveWhole)
{
    const DiskFault& fault = GetParam();
    {
        KeyValueStore store(prefsFile());
        store.setInt("MyLevel", 57);
        store.setInt("Coins", 900);
    }
    const std::string seen = inChild(m_dir.path(), [&] { fault.apply(m_dir.path()); }, [&] { return playThrough(prefsFile()); });
    const std::string passes = fault.smallWritesPass ? "passes" : "fails";
    const std::string expected = "level " + std::to_string(fault.levelSeen) + ", small write " + passes + ", large write fails, retry "
        + passes + ", warnings 1, still " + std::to_string(fault.levelSeen + 1);
    EXPECT_EQ(seen.substr(0, seen.find('\n')), expected) << seen;
    EXPECT_NE(seen.find(fault.warning), std::string::npos) << seen;

    // Back to normal: the save is whole, holds what was last written, and nothing was moved aside.
    ::chmod(m_dir.path().c_str(), 0700);
    ::chmod(prefsFile().c_str(), 0600);
    EXPECT_EQ(storedLevel(prefsFile()), fault.smallWritesPass ? 58 : 57);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
    EXPECT_EQ(KeyValueStore(prefsFile()).getInt("Coins"), 900);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreDiskFault, ::testing::ValuesIn(kDiskFaults), [](const auto& param) { return std::string(param.param.name); });

}
