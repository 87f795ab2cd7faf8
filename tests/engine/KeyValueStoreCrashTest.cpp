// A writer killed with SIGKILL at arbitrary moments must leave a file that opens with one whole earlier state.
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int KeysPerRound = 40;

// Every key written in a round carries the round's number, so a state mixed from two rounds is visible. The
// text grows and shrinks with the round so that rows move between pages, and "Even" comes and goes.
std::string roundText(int round)
{
    return "round-" + std::to_string(round) + std::string(static_cast<std::size_t>(round % 7) * 300, '.');
}

void writeRound(KeyValueStore& store, int round)
{
    for (int i = 0; i < KeysPerRound; ++i)
        store.setInt("k" + std::to_string(i), round);
    store.setFloat("f", static_cast<float>(round) + 0.5f);
    store.setText("t", roundText(round));
    if (round % 2 == 0)
        store.setInt("Even", round);
    else
        store.deleteKey("Even");
}

// The child: writes and flushes round after round, telling the parent each round that reached the file.
[[noreturn]] void runWriter(const std::filesystem::path& file, int firstRound, int reportFd)
{
    KeyValueStore store(file);
    for (int round = firstRound;; ++round) {
        writeRound(store, round);
        if (!store.writeOut())
            _exit(3);
        if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round))
            _exit(4);
    }
}

// The round the file holds, or -1 for an empty file; fails the test if the state is not one whole round.
int checkWholeRound(const KeyValueStore& store)
{
    const int round = store.getInt("k0", -1);
    if (round < 0) {
        EXPECT_EQ(store.size(), 0u) << "keys without a round";
        return -1;
    }
    for (int i = 1; i < KeysPerRound; ++i)
        EXPECT_EQ(store.getInt("k" + std::to_string(i), -1), round) << "k" << i;
    EXPECT_EQ(store.getFloat("f"), static_cast<float>(round) + 0.5f);
    EXPECT_EQ(store.getText("t"), roundText(round));
    EXPECT_EQ(store.hasKey("Even"), round % 2 == 0);
    if (round % 2 == 0) {
        EXPECT_EQ(store.getInt("Even"), round);
    }
    EXPECT_EQ(store.size(), static_cast<std::size_t>(KeysPerRound + 2 + (round % 2 == 0 ? 1 : 0)));
    return round;
}

// Reads round reports until `wanted` have arrived or the pipe closes; returns the last one seen.
int readReports(int fd, int wanted, int last)
{
    for (int seen = 0; wanted < 0 || seen < wanted; ++seen) {
        int round = 0;
        if (read(fd, &round, sizeof round) != static_cast<ssize_t>(sizeof round))
            break;
        last = round;
    }
    return last;
}

}

TEST(KeyValueStoreCrashTest, WriterKilledAtRandomMomentsLeavesAWholeEarlierState)
{
    testsupport::ScratchDirectory dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    std::mt19937 random(20261222);
    int confirmed = -1;
    int stored = -1;
    for (int attempt = 0; attempt < 30; ++attempt) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runWriter(file, stored + 1, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let the writer get a few rounds in, then kill it after a random extra delay, mostly mid-transaction.
        confirmed = readReports(pipeFds[0], std::uniform_int_distribution<int>(1, 6)(random), confirmed);
        volatile unsigned spin = 0;
        for (unsigned i = std::uniform_int_distribution<unsigned>(0, 400'000)(random); i > 0; --i)
            spin = spin + 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;
        confirmed = readReports(pipeFds[0], -1, confirmed);
        close(pipeFds[0]);

        CapturingLog log;
        const KeyValueStore reopened(file);
        EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "attempt " << attempt;
        const int round = checkWholeRound(reopened);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "attempt " << attempt << ", round " << round;
        // A write-out that returned must have reached the file; at most the one after it may have as well.
        EXPECT_GE(round, confirmed) << "attempt " << attempt;
        EXPECT_LE(round, confirmed + 1) << "attempt " << attempt;
        stored = round;
    }
    EXPECT_GE(stored, 30);
}
