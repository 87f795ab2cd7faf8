// Kill tests: the real game plays levels and buys things (skins and backgrounds in the menu's shops, booster
// packs from the level's bar, all through the UI and the pick) on the real saves in a child process that is
// killed with SIGKILL at a random moment (in play, in a purchase, in a scene change, in a write-out).
// Afterwards the saves must open whole, nothing may be set aside, "MyLevel" and the items owned must stand at
// least where the last write-out before the kill left them, and the player's wealth (coins, plus the price of
// every item owned and of every booster held) may neither have gone back (coins paid for an item the saves
// do not hold) nor jumped by more than one level's reward (an item held that was never paid). Every round
// goes on from the saves the one before left.
//
// The first session gets rounds of its own: killed at a random moment of its start, from no saves at all.
//
// COILIX_KILL_ROUNDS sets the number of rounds of each (6 by default); docs/reliability.md has the long run.
#include "app/Game.h"
#include "app/PlayerStore.h"
#include "app/Soak.h"

#include "support/ScratchDirectory.h"

#include "content/LooksCatalog.h"
#include "content/MainGamePlayScene.h"
#include "game/economy/EnergyLadder.h"
#include "game/economy/ShopSysten.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr const char* kBoosterKeys[] = { "PunchPowerCounts", "KeyCounts", "WatchCounts" };
constexpr float kBoosterPackPrices[] = { content::kPunchPackPrice, content::kKeyPackPrice, content::kWatchPackPrice };

// The most one write-out can add to the wealth: one won level's reward in the normal mode (a hard level's)
// and the bonus for moving on. Anything bought costs more, so an item held unpaid shows as a larger jump.
float mostOneWriteOutEarns()
{
    return static_cast<float>(LevelSystemGamePlay::rewardFor(true, "normal")->coins) + content::kBonusAfterWin;
}

// A booster's worth: its pack's price per booster.
float boosterWorth(std::string_view key)
{
    for (std::size_t b = 0; b < std::size(kBoosterKeys); ++b) {
        if (key == kBoosterKeys[b])
            return kBoosterPackPrices[b] / static_cast<float>(BuyGamePlaySystem::kPackSize);
    }
    return 0;
}

// What the gem ladder pays for the stages from `from` up to `to` (coins, or boosters at their worth). Wins fill
// it within a round: a fast game can reach a stage that pays 200 coins between two write-outs.
float ladderPays(int from, int to)
{
    if (!EnergyLadder::isStage(from) || !EnergyLadder::isStage(to))
        return 0;
    float paid = 0;
    for (int stage = from; stage != to; stage = EnergyLadder::next(stage)) {
        const EnergyLadder::Stage& passed = EnergyLadder::Stages[static_cast<std::size_t>(stage)];
        paid += static_cast<float>(passed.amount)
            * (passed.reward == EnergyLadder::Reward::Money ? 1.0f : boosterWorth(EnergyLadder::boosterKey(passed.reward)));
    }
    return paid;
}

float cheapestThingForSale()
{
    float cheapest = *std::min_element(std::begin(kBoosterPackPrices), std::end(kBoosterPackPrices));
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i)
        cheapest = std::min(cheapest, static_cast<float>(content::springSkins()[static_cast<std::size_t>(i - 1)].price));
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i)
        cheapest = std::min(cheapest, static_cast<float>(content::backgrounds()[static_cast<std::size_t>(i - 1)].price));
    return cheapest;
}

struct Progress {
    std::int32_t level { 0 };
    float coins { 0 };
    std::int32_t owned { 0 };
    std::int32_t boosters { 0 };
    float wealth { 0 };
    // The gem ladder's stage ("WhichTime").
    std::int32_t stage { 0 };

    bool atLeast(const Progress& other) const { return level >= other.level && owned >= other.owned && wealth >= other.wealth; }
    bool notAbove(const Progress& other) const
    {
        return other.level == 0 || wealth <= other.wealth + mostOneWriteOutEarns() + ladderPays(other.stage, stage);
    }
};

std::string describe(const Progress& p)
{
    return "MyLevel " + std::to_string(p.level) + ", coins " + std::to_string(p.coins) + ", owned " + std::to_string(p.owned) + ", boosters "
        + std::to_string(p.boosters) + ", wealth " + std::to_string(p.wealth) + ", ladder stage " + std::to_string(p.stage);
}

Progress progressOf(const engine::KeyValueStore& store)
{
    Progress p { store.getInt("MyLevel"), store.getFloat("Money"), 0, 0, store.getFloat("Money"), store.getInt(keys::WhichTime) };
    for (int i = ShopSysten::FirstSkinForSale; i <= ShopSysten::LastSkinForSale; ++i) {
        if (store.getInt("Bought" + std::to_string(i)) == 1) {
            ++p.owned;
            p.wealth += static_cast<float>(content::springSkins()[static_cast<std::size_t>(i - 1)].price);
        }
    }
    for (int i = ShopSysten::FirstBackForSale; i <= ShopSysten::LastBackForSale; ++i) {
        if (store.getInt("BoughtBack" + std::to_string(i)) == 1) {
            ++p.owned;
            p.wealth += static_cast<float>(content::backgrounds()[static_cast<std::size_t>(i - 1)].price);
        }
    }
    for (std::size_t b = 0; b < std::size(kBoosterKeys); ++b) {
        const int count = store.getInt(kBoosterKeys[b]);
        p.boosters += count;
        p.wealth += static_cast<float>(count) * boosterWorth(kBoosterKeys[b]);
    }
    return p;
}

// Between rounds the player has used up their boosters and hearts are back, and coins are topped up, so that
// each round can buy: the bar offers packs only where a booster has run out. The energy ladder is emptied, so
// that a round seldom reaches a stage; one that does is paid for by ladderPays.
void prepareRound(const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file))
        return;
    engine::KeyValueStore store(file);
    if (!store.hasKey("MyLevel"))
        return;
    for (const char* key : kBoosterKeys)
        store.setInt(key, 0);
    store.setInt("Hearts", 5);
    store.setInt("Energy", 0);
    if (store.getFloat("Money") < 1500)
        store.setFloat("Money", 1500);
    ASSERT_TRUE(store.writeOut());
}

class Silent final : public engine::LogSink {
public:
    Silent() { engine::Log::setSink(this); }
    void write(engine::LogLevel, std::string_view) override { }
};

// The child: the game started again and again from its saves (a run can end: no hearts left, a level lost
// too often), its soak player on as many levels as it has time for, buying in the shops and from the booster
// bar but never using a booster, continuing for coins or buying hearts (all of which spend wealth). After every
// write-out that reached the file, the progress it holds goes down the pipe.
[[noreturn]] void playUntilKilled(const std::filesystem::path& saves, int reportFd, std::uint64_t seed)
{
    Silent silent;
    for (std::uint64_t start = 0;; ++start) {
        auto opened = app::openPlayerStore({ saves, false });
        if (!opened)
            _exit(3);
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
        app::SoakOptions buyer;
        buyer.levels = 400;
        buyer.seed = seed * 1000 + start;
        buyer.autoplay.gameData = COILIX_DATA_DIR;
        buyer.reportEvery = 0;
        buyer.habits = app::SoakHabits { .pause = 20, .springTaps = 0, .boosterUse = 0, .boosterPack = 80, .shop = 80, .restart = 0,
            .menuTrip = 0, .continueForCoins = 0, .heartWaitHours = 1000, .buyHearts = false };
        std::FILE* nowhere = std::fopen("/dev/null", "w");
        static_cast<void>(app::runSoak(game, runner, buyer, nowhere));
        static_cast<void>(game.shutdown());
        std::fclose(nowhere);
    }
}

bool wholeFile(const std::filesystem::path& file, std::string& verdict)
{
    sqlite3* db = nullptr;
    verdict = "cannot open";
    // Read-write, as the next start opens it: a read-only connection cannot recover a write-ahead log whose
    // index file the kill left unmade, and would call a sound file unreadable.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            verdict = std::string("cannot check: ") + sqlite3_errmsg(db);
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
    int purchases = 0;
    ASSERT_LT(mostOneWriteOutEarns(), cheapestThingForSale()) << "the bound must tell a reward from the cheapest thing bought";
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        prepareRound(file);
        if (std::filesystem::exists(file))
            floor = progressOf(engine::KeyValueStore(file));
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
            // Wins add wealth, purchases only turn coins into items; a report outside that is a fault of its own.
            EXPECT_TRUE(p.atLeast(last)) << "round " << round << ": written " << describe(p) << " after " << describe(last);
            EXPECT_TRUE(p.notAbove(last)) << "round " << round << ": written " << describe(p) << " after " << describe(last);
            purchases += (p.owned > last.owned) + (p.boosters > last.boosters && last.level != 0);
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
        // The kill may have come between a write-out and its report: one write-out's worth ahead at most.
        EXPECT_TRUE(stored.notAbove(last)) << "round " << round << " (killed after " << delay << " ms): the saves hold " << describe(stored)
                                           << ", the last write-out held " << describe(last);
        floor = stored;
    }
    EXPECT_GT(reports, 0) << "no write-out reached the saves in any round: the kills came before the game got going";
    std::printf("kill rounds survived: %d, write-outs seen: %d, purchases seen written: %d, saves now at %s\n", total, reports, purchases,
        describe(floor).c_str());
}

// The first session, killed at a random moment of its start (before the loading scene, around the first
// write-out, in the first level's set-up; a probe found 12 of 123 such kills losing the level and the starter
// boosters): whatever the moment, the saves hold a fresh install or every first-run value, and the next
// start goes on from all of them. Each round starts from no saves at all.
TEST(StoreKill, FirstRunValuesSurviveAKillInTheFirstSession)
{
    std::mt19937 random(static_cast<unsigned>(std::getenv("COILIX_KILL_SEED") ? std::atoi(std::getenv("COILIX_KILL_SEED")) : 20270105));
    std::uniform_int_distribution<int> delayUs(0, 300'000);
    Progress firstRun;
    {
        engine::KeyValueStore given;
        FirstRunValues::writeIfFirstRun(given);
        firstRun = progressOf(given);
    }
    const int total = rounds();
    int marked = 0;
    int lost = 0;
    for (int round = 0; round < total; ++round) {
        testsupport::ScratchDirectory saves;
        const std::filesystem::path file = saves / "prefs.sqlite";
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ASSERT_GE(nowhere, 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            playUntilKilled(saves.path(), nowhere, static_cast<std::uint64_t>(round + 1));
        ::close(nowhere);
        const int delay = delayUs(random);
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": status " << status;

        std::string verdict;
        ASSERT_TRUE(!std::filesystem::exists(file) || wholeFile(file, verdict)) << "round " << round << ": " << verdict;
        bool whole = true;
        if (std::filesystem::exists(file)) {
            const engine::KeyValueStore afterKill(file);
            if (afterKill.getInt(keys::PlayingFirstTime) != 0 || afterKill.hasKey("PlayingFirstTimeLoading")) {
                ++marked;
                for (std::string_view key : FirstRunValues::Keys)
                    whole = whole && afterKill.hasKey(key);
            }
        }

        {
            engine::CapturingLog quiet;
            auto opened = app::openPlayerStore({ saves.path(), false });
            ASSERT_TRUE(opened) << opened.error();
            app::GameSetup setup;
            setup.store = opened->store;
            setup.gameData = COILIX_DATA_DIR;
            app::Game game(std::move(setup));
            engine::HeadlessRunner runner(game.world());
            runner.step(120);
            ASSERT_TRUE(game.shutdown());
        }
        const engine::KeyValueStore next(file);
        for (std::string_view key : FirstRunValues::Keys)
            whole = whole && next.hasKey(key);
        const Progress stored = progressOf(next);
        whole = whole && stored.atLeast(firstRun);
        EXPECT_TRUE(whole) << "round " << round << " (killed after " << delay << " us): the next start holds " << describe(stored)
                           << ", a new player starts with " << describe(firstRun);
        lost += whole ? 0 : 1;
    }
    std::printf("first-session kill rounds: %d, killed after the first mark: %d, rounds that lost a first-run value: %d\n", total, marked, lost);
}

}
