// Kill tests: the real game plays levels on the real saves in a child process that is killed with SIGKILL at
// a random moment (in play, in a scene change, in a write-out). Afterwards the saves must open whole, nothing
// may be set aside, and "MyLevel", the coins and the items owned must stand at least where the last write-out
// before the kill left them. Every round goes on from the saves the one before left.
//
// COILIX_KILL_ROUNDS sets the number of rounds (6 by default); docs/reliability.md has the long run.
#include "app/Game.h"
#include "app/LevelRange.h"
#include "app/PlayerStore.h"

#include "support/ScratchDirectory.h"

#include "game/economy/ShopSysten.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Progress {
    std::int32_t level { 0 };
    float coins { 0 };
    std::int32_t owned { 0 };

    bool atLeast(const Progress& other) const { return level >= other.level && coins >= other.coins && owned >= other.owned; }
};

std::string describe(const Progress& p)
{
    return "MyLevel " + std::to_string(p.level) + ", coins " + std::to_string(p.coins) + ", owned " + std::to_string(p.owned);
}

Progress progressOf(const engine::KeyValueStore& store)
{
    Progress p { store.getInt("MyLevel"), store.getFloat("Money"), 0 };
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i)
        p.owned += store.getInt("Bought" + std::to_string(i)) == 1;
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i)
        p.owned += store.getInt("BoughtBack" + std::to_string(i)) == 1;
    return p;
}

class Silent final : public engine::LogSink {
public:
    Silent() { engine::Log::setSink(this); }
    void write(engine::LogLevel, std::string_view) override { }
};

// The child: the game started again and again from its saves (a range can end: no hearts left, a level lost
// too often), the built-in player on as many levels as it has time for. After every write-out that reached
// the file, the progress it holds goes down the pipe.
[[noreturn]] void playUntilKilled(const std::filesystem::path& saves, int reportFd, std::uint64_t seed)
{
    Silent silent;
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    for (std::uint64_t start = 0;; ++start) {
        auto opened = app::openPlayerStore({ saves, false });
        if (!opened)
            _exit(3);
        const int level = opened->store->getInt("MyLevel", 1);
        app::GameSetup setup;
        setup.store = opened->store;
        setup.gameData = COILIX_DATA_DIR;
        setup.seed = seed * 1000 + start;
        app::Game game(std::move(setup));
        game.world().addWriteOutHook([&game, reportFd] {
            if (game.store().pendingCount() != 0)
                return;
            const Progress p = progressOf(game.store());
            if (::write(reportFd, &p, sizeof p) != static_cast<ssize_t>(sizeof p))
                _exit(4);
        });
        engine::HeadlessRunner runner(game.world());
        app::LevelRangeOptions range;
        range.first = level;
        range.last = std::min(level + 400, 100000);
        range.autoplay.gameData = COILIX_DATA_DIR;
        static_cast<void>(app::playLevelRange(game, runner, range, nowhere));
    }
}

bool wholeFile(const std::filesystem::path& file, std::string& verdict)
{
    sqlite3* db = nullptr;
    verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict == "ok";
}

int rounds()
{
    const char* text = std::getenv("COILIX_KILL_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 6;
}

TEST(StoreKill, ProgressSurvivesSigkillAtRandomMoments)
{
    testsupport::ScratchDirectory saves;
    const std::filesystem::path file = saves / "prefs.sqlite";
    std::mt19937 random(static_cast<unsigned>(std::getenv("COILIX_KILL_SEED") ? std::atoi(std::getenv("COILIX_KILL_SEED")) : 20261223));
    std::uniform_int_distribution<int> delayMs(30, 1500);
    Progress floor;
    int reports = 0;
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            playUntilKilled(saves.path(), pipeEnds[1], static_cast<std::uint64_t>(round + 1));
        }
        ::close(pipeEnds[1]);
        const int delay = delayMs(random);
        ::usleep(static_cast<useconds_t>(delay) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": the game stopped by itself, status " << status;

        Progress last = floor;
        for (Progress p; ::read(pipeEnds[0], &p, sizeof p) == static_cast<ssize_t>(sizeof p);) {
            // Play only adds here (wins, rewards); a report going back would be a fault of its own.
            EXPECT_TRUE(p.atLeast(last)) << "round " << round << ": written " << describe(p) << " after " << describe(last);
            last = p;
            ++reports;
        }
        ::close(pipeEnds[0]);

        std::string verdict;
        ASSERT_TRUE(wholeFile(file, verdict) || !std::filesystem::exists(file)) << "round " << round << " (killed after " << delay << " ms): " << verdict;
        engine::CapturingLog log;
        const engine::KeyValueStore reopened(file);
        EXPECT_FALSE(reopened.movedAsideTo()) << "round " << round;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << "round " << round << ": " << (log.lines().empty() ? "" : log.lines().front().text);
        const Progress stored = progressOf(reopened);
        EXPECT_TRUE(stored.atLeast(last)) << "round " << round << " (killed after " << delay << " ms): the saves hold " << describe(stored)
                                          << ", the last write-out held " << describe(last);
        floor = stored;
    }
    EXPECT_GT(reports, 0) << "no write-out reached the saves in any round: the kills came before the game got going";
    std::printf("kill rounds survived: %d, write-outs seen: %d, saves now at %s\n", total, reports, describe(floor).c_str());
}

}
