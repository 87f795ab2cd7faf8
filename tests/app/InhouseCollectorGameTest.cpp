// The game and the in-house collector: with an address in $COILIX_INHOUSE_URL every event the in-house
// backend sends reaches the collector once, and what one run could not send (no collector listening) the
// next run sends from the queue in the data directory.
#include "app/Boot.h"
#include "app/Game.h"

#include "support/LoopbackCollector.h"
#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The in-house address and key for one test, as the program reads them from its environment.
struct InhouseEnvironment {
    // Has to be built before the game that should read the variables. They belong to the whole
    // process, so two of these must not overlap: the first to end would clear them for the other.
    InhouseEnvironment(const std::string& address, const std::string& key)
    {
        setenv("COILIX_INHOUSE_URL", address.c_str(), 1);
        setenv("COILIX_INHOUSE_KEY", key.c_str(), 1);
    }
    // Unsets both, so a later test in the same process does not find this one's collector.
    ~InhouseEnvironment()
    {
        unsetenv("COILIX_INHOUSE_URL");
        unsetenv("COILIX_INHOUSE_KEY");
    }
};

// The queue file lies in the given directory, so two games set up with the same directory share
// one queue, while separate directories keep tests apart.
app::GameSetup setupIn(const testsupport::ScratchDirectory& directory)
{
    app::GameSetup setup;
    setup.gameData = COILIX_DATA_DIR;
    setup.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
    setup.collectorQueueFile = directory / "collector.sqlite";
    return setup;
}

// Each event the in-house backend sent, by name, from its "[event_inhouse] name (...)" lines.
std::map<std::string, int> sentInhouse(const engine::CapturingLog& log)
{
    std::map<std::string, int> names;
    constexpr std::string_view kPrefix = "[event_inhouse] ";
    for (const auto& line : log.lines()) {
        // The name lies between the prefix and the first " (": in "[event_inhouse] level_start
        // (...)" the prefix is 16 long and " (" is at 27, so 11 characters are taken,
        // "level_start".
        if (line.text.starts_with(kPrefix))
            ++names[line.text.substr(kPrefix.size(), line.text.find(" (") - kPrefix.size())];
    }
    return names;
}

// Drops the ids and adds up the entries by type, which gives the same shape as sentInhouse, so the
// two maps can be compared directly for both names and counts.
std::map<std::string, int> countedByName(const testsupport::LoopbackCollector& collector)
{
    std::map<std::string, int> names;
    for (const auto& [id, type] : collector.counted())
        ++names[type];
    return names;
}

// Steps the game until the condition holds, or gives up after 30 seconds. The limit is in real
// time because the collector's answers do not follow the game's manual clock. The condition is
// tested before each step, so nothing is stepped if it holds already.
bool stepUntil(engine::HeadlessRunner& runner, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        runner.step();
    }
    return true;
}

}

TEST(InhouseCollectorGame, EveryInhouseEventOfARunReachesTheCollectorOnce)
{
    testsupport::ScratchDirectory directory;
    testsupport::LoopbackCollector collector;
    InhouseEnvironment environment(collector.address(), collector.apiKey());
    engine::CapturingLog log;
    app::Game game(setupIn(directory));
    engine::HeadlessRunner runner(game.world());
    runner.step(300);
    // Taken once, after 300 frames; the collector must then arrive at exactly these counts.
    const std::map<std::string, int> sent = sentInhouse(log);
    ASSERT_FALSE(sent.empty()) << "the first start sends no in-house event; the case shows nothing";
    const std::string host = collector.address().substr(std::string("http://").size());
    const std::vector<std::string> drained { "In-house collector at " + host + ": 0 queued, last answer 200" };
    // The collector counts a batch before the game has read its answer: the queue empties a frame or so later.
    EXPECT_TRUE(stepUntil(runner, [&] { return countedByName(collector) == sent && app::collectorLines(game.world()) == drained; }));
    // Repeats part of the condition waited for, so that a timeout also prints the two maps that
    // differ.
    EXPECT_EQ(countedByName(collector), sent);
    EXPECT_TRUE(collector.problems().empty());
    EXPECT_EQ(app::collectorLines(game.world()), drained);
    // The collector's key must not appear in any line the game logs.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find(collector.apiKey()), std::string::npos) << line.text;
    EXPECT_TRUE(game.shutdown());
}

TEST(InhouseCollectorGame, WithoutAnAddressTheOverlaySaysThereIsNoCollector)
{
    testsupport::ScratchDirectory directory;
    // Clears an address that the shell running the tests may have set.
    unsetenv("COILIX_INHOUSE_URL");
    app::Game game(setupIn(directory));
    engine::HeadlessRunner(game.world()).step(5);
    EXPECT_EQ(app::collectorLines(game.world()), std::vector<std::string> { "In-house collector: none ($COILIX_INHOUSE_URL is not set)" });
    EXPECT_FALSE(std::filesystem::exists(directory / "collector.sqlite")) << "a queue was made that nothing can send";
    EXPECT_TRUE(game.shutdown());
}

TEST(InhouseCollectorGame, WhatOneRunCouldNotSendTheNextRunSends)
{
    testsupport::ScratchDirectory directory;
    std::map<std::string, int> firstRun;
    {
        // The collector in the inner block is destroyed at its end, which leaves a well-formed
        // address where nothing listens any more.
        std::string closed;
        {
            testsupport::LoopbackCollector gone;
            closed = gone.address();
        }
        InhouseEnvironment environment(closed, "loopback-test-key");
        engine::CapturingLog log;
        app::Game game(setupIn(directory));
        engine::HeadlessRunner(game.world()).step(300);
        // Read while the log still exists; the map outside the block carries the counts over to
        // the second run.
        firstRun = sentInhouse(log);
        EXPECT_TRUE(game.shutdown());
    }
    // If the first run had sent nothing, the queue would be empty and the second run would prove
    // nothing about it.
    ASSERT_FALSE(firstRun.empty());
    testsupport::LoopbackCollector collector;
    InhouseEnvironment environment(collector.address(), collector.apiKey());
    engine::CapturingLog log;
    app::Game game(setupIn(directory));
    engine::HeadlessRunner runner(game.world());
    runner.step(300);
    // The collector should end with the sum of both runs: an event sent once in the first and
    // twice in the second must be counted 3 times. Losing the queue would leave the count short,
    // and sending it twice could push it over.
    std::map<std::string, int> both = firstRun;
    for (const auto& [name, times] : sentInhouse(log))
        both[name] += times;
    EXPECT_TRUE(stepUntil(runner, [&] { return countedByName(collector) == both; }));
    EXPECT_EQ(countedByName(collector), both);
    EXPECT_TRUE(game.shutdown());
}
