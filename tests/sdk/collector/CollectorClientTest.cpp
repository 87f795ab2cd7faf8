// The in-house collector client against a real collector on the loopback address: delivery, batch limits,
// the answers 400 (named events), 429 (Retry-After), 500 and a time-out, the back-off, the bounded queue,
// consent, a restart, and a writer killed in the middle: every event counted once, none lost.
#include "sdk/collector/CollectorClient.h"

#include "support/ExecuteSql.h"
#include "support/LoopbackCollector.h"
#include "support/ScratchDirectory.h"

#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using sdk::CollectorClient;
using sdk::CollectorSettings;
using testsupport::LoopbackCollector;

namespace {

// One run of the game as far as the collector client sees it: a World stepped by whole frames.
struct GameRun {
    // The order of these members matters. The runner refers to the world and the client works on
    // the world's main loop, and since members are destroyed in reverse order the client ends
    // while both still exist.
    engine::World world;
    engine::HeadlessRunner runner { world, 1.0f / 60.0f };
    std::unique_ptr<CollectorClient> client;

    // The clock is set by hand, so the wall-clock time stays at 10:00. The waits the tests measure
    // come from the loop's real time, which moves with the frames.
    explicit GameRun(CollectorSettings settings)
    {
        auto clock = std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 12, 24, 10, 0, 0 }, engine::DateTimeKind::Utc));
        client = std::make_unique<CollectorClient>(rx::MainLoop::of(world), clock, std::move(settings));
    }

    // Whole frames until the condition holds; the loop never sleeps (the wall-clock bound only stops a
    // broken test).
    bool stepUntil(const std::function<bool()>& done, double wallSeconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is asked before the first step, so one that already holds runs no frame at
        // all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            runner.step();
        }
        return true;
    }
    // Both parts are needed: an empty queue alone does not say that the client has finished its
    // work, and an idle client may still have events to send. Gives false if the wall-clock bound
    // is reached first.
    bool drain() { return stepUntil([&] { return client->queuedCount() == 0 && client->state() == CollectorClient::State::Idle; }); }
    double now() const { return world.time().realtimeSinceStartup(); }

    // How long, in the loop's real time, the client waits after the next answer that makes it wait.
    double nextWait()
    {
        // Returns -1 when the client never starts to wait, a value that none of the expected waits
        // comes near.
        if (!stepUntil([&] { return client->state() == CollectorClient::State::Waiting; }))
            return -1;
        // The wait is counted in whole frames of 1/60 second, so it can be off by a frame or so at
        // either end. The tests allow 0.05 seconds, which is three frames.
        const double start = now();
        stepUntil([&] { return client->state() != CollectorClient::State::Waiting; });
        return now() - start;
    }
    void enqueue(const std::string& type, int index)
    {
        client->enqueue(type, nlohmann::ordered_json { { "index", index }, { "level", "7" } });
    }
};

struct CollectorClientTest : ::testing::Test {
    testsupport::ScratchDirectory directory;
    LoopbackCollector collector;
    engine::CapturingLog log;

    // Each call names the same queue file in the fixture's directory, so a second GameRun made
    // from these settings carries on with the queue of the first. The delays of 1 and 8 seconds
    // are what the expected waits are worked out from.
    CollectorSettings settings()
    {
        CollectorSettings s;
        s.address = collector.address();
        s.apiKey = collector.apiKey();
        s.queueFile = directory / "collector.sqlite";
        s.firstRetryDelay = 1;
        s.maxRetryDelay = 8;
        return s;
    }
    // A set folds equal types into one. Tests that give each event its own type can compare names
    // with it; the others have to look at countedCount() for the number.
    std::set<std::string> countedTypes() const
    {
        std::set<std::string> types;
        for (const auto& [id, type] : collector.counted())
            types.insert(type);
        return types;
    }
    // Adds a failure for each problem instead of stopping at the first, so all refused batches are
    // shown.
    void expectCleanBatches() const
    {
        for (const auto& problem : collector.problems())
            ADD_FAILURE() << "the collector refused a batch: " << problem;
    }
};

// The end is left out: "e" from 15 to 25 gives e15 up to e24.
std::set<std::string> typesNumbered(const std::string& prefix, int from, int to)
{
    std::set<std::string> types;
    for (int i = from; i < to; ++i)
        types.insert(prefix + std::to_string(i));
    return types;
}

}

TEST_F(CollectorClientTest, EventsArriveOnceWithTheirPropertiesAndTheKeyIsNeverLogged)
{
    GameRun run(settings());
    for (int i = 0; i < 5; ++i)
        run.enqueue("event-" + std::to_string(i), i);
    // No frame has run yet, so the count must include events that are only held in memory.
    EXPECT_EQ(run.client->queuedCount(), 5u);
    ASSERT_TRUE(run.drain());
    expectCleanBatches();
    EXPECT_EQ(countedTypes(), typesNumbered("event-", 0, 5));
    EXPECT_EQ(collector.requests(), 1u) << "five events go in one batch";
    EXPECT_EQ(collector.duplicates(), 0u);
    EXPECT_EQ(run.client->lastAnswer(), "200");
    // Looks through all levels of the log, so the key may not show up in a debug line either.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find(collector.apiKey()), std::string::npos) << line.text;
}

TEST_F(CollectorClientTest, ABatchHoldsAtMostTwoThousandEventsAndOneMegabyte)
{
    struct Case {
        const char* name;
        int events;
        std::size_t propertyBytes;
        std::vector<std::size_t> batches;
    };
    const Case cases[] = {
        { "many small events", 4500, 8, { 2000, 2000, 500 } },
        // Each event is a little over 100 kB: nine fit under 1,000,000 bytes, ten do not.
        { "a few large events", 20, 100'000, { 9, 9, 2 } },
    };
    for (const Case& c : cases) {
        // Directory and collector are new for each case; otherwise the batch sizes of the first
        // case would stand before those of the second.
        testsupport::ScratchDirectory own;
        LoopbackCollector server;
        CollectorSettings s = settings();
        s.address = server.address();
        s.apiKey = server.apiKey();
        s.queueFile = own / "collector.sqlite";
        GameRun run(s);
        const std::string filler(c.propertyBytes, 'x');
        for (int i = 0; i < c.events; ++i)
            run.client->enqueue("e" + std::to_string(i), nlohmann::ordered_json { { "filler", filler } });
        ASSERT_TRUE(run.drain()) << c.name;
        // The sizes are compared in order, which also shows that batches are filled to the limit
        // before the next one starts: 4500 events give 2000, 2000 and 500.
        EXPECT_EQ(server.batchSizes(), c.batches) << c.name;
        EXPECT_EQ(server.countedCount(), static_cast<std::size_t>(c.events)) << c.name;
        for (const auto& problem : server.problems())
            ADD_FAILURE() << c.name << ": " << problem;
    }
}

TEST_F(CollectorClientTest, ABadRequestDropsOnlyTheEventsItNames)
{
    // The first request gets a 400 that names the events of type "bad". Requests after the
    // scripted answers are treated normally.
    collector.script({ { 400, "bad" } });
    GameRun run(settings());
    run.enqueue("good", 0);
    run.enqueue("bad", 1);
    run.enqueue("good", 2);
    run.enqueue("bad", 3);
    run.enqueue("good", 4);
    ASSERT_TRUE(run.drain());
    expectCleanBatches();
    // The first batch held all five events. Two were named and dropped, so the second holds three.
    EXPECT_EQ(collector.batchSizes(), (std::vector<std::size_t> { 5, 3 })) << "the three good events are sent again at once";
    EXPECT_EQ(countedTypes(), (std::set<std::string> { "good" }));
    EXPECT_EQ(collector.countedCount(), 3u);
    // The warning names the collector without its scheme, so the scheme is cut off before
    // comparing.
    const std::string host = collector.address().substr(std::string("http://").size());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Collector at " + host + " refused 2 of 5 events; they are dropped, the rest are sent again"));
}

TEST_F(CollectorClientTest, ABadRequestNamingNoEventKeepsTheBatchForALaterTry)
{
    // The answer names something that is not in the batch, so the client cannot tell which event
    // to drop. Dropping all would lose good events and sending at once would repeat the refusal,
    // so it waits the first delay of 1 second and sends the same batch again.
    collector.script({ { 400, "nothing-of-this-batch" } });
    GameRun run(settings());
    run.enqueue("kept", 0);
    EXPECT_NEAR(run.nextWait(), 1.0, 0.05);
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(countedTypes(), (std::set<std::string> { "kept" }));
}

TEST_F(CollectorClientTest, TooManyRequestsWaitsWhatRetryAfterSaysElseTheBackOff)
{
    struct Case {
        std::string retryAfter;
        double wait;
    };
    // A number is taken as seconds: "3" waits 3 seconds, and "0" passes through the waiting state
    // without a delay. The date form is not read as a number and falls back to the first delay of
    // 1 second.
    const Case cases[] = { { "3", 3.0 }, { "0", 0.0 }, { "Wed, 21 Oct 2026 07:28:00 GMT", 1.0 }, { "", 1.0 } };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        LoopbackCollector server;
        server.script({ { 429, "", c.retryAfter } });
        CollectorSettings s = settings();
        s.address = server.address();
        s.apiKey = server.apiKey();
        s.queueFile = own / "collector.sqlite";
        GameRun run(s);
        run.enqueue("later", 0);
        EXPECT_NEAR(run.nextWait(), c.wait, 0.05) << "Retry-After \"" << c.retryAfter << "\"";
        ASSERT_TRUE(run.drain());
        EXPECT_EQ(server.countedCount(), 1u);
        // One refused request and one that succeeds; more would mean that the client sent again
        // before its wait was over.
        EXPECT_EQ(server.requests(), 2u);
    }
}

TEST_F(CollectorClientTest, ServerErrorsBackOffDoublingUpToTheCap)
{
    // Six failures in a row, with different 5xx codes to show that they are all handled alike.
    collector.script({ { 500 }, { 503 }, { 500 }, { 502 }, { 500 }, { 500 } });
    GameRun run(settings());
    run.enqueue("patient", 0);
    std::vector<double> waits;
    for (int i = 0; i < 6; ++i)
        waits.push_back(run.nextWait());
    // The delay doubles from 1 up to the 8 set as the maximum and then stays there: after 4 comes
    // 8, and what would be 16 is held at 8.
    const double expected[] = { 1, 2, 4, 8, 8, 8 };
    for (std::size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(waits[i], expected[i], 0.05) << "wait " << i;
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(collector.countedCount(), 1u);
    EXPECT_EQ(run.client->lastAnswer(), "200");
    // A success resets the back-off.
    collector.script({ { 500 } });
    run.enqueue("again", 1);
    // Without the reset this wait would again be 8 seconds, the last one reached above.
    EXPECT_NEAR(run.nextWait(), 1.0, 0.05);
}

TEST_F(CollectorClientTest, ATimedOutBatchIsSentAgainAndCountedOnce)
{
    // The collector counts the first batch but holds its answer past the client's time-out.
    collector.script({ { 200, "", "", 3.0 } });
    CollectorSettings s = settings();
    // Far shorter than the 3 seconds the answer is held, so the client gives up although the
    // collector has already counted the events.
    s.requestTimeout = 0.3;
    GameRun run(s);
    for (int i = 0; i < 4; ++i)
        run.enqueue("slow-" + std::to_string(i), i);
    ASSERT_TRUE(run.stepUntil([&] { return run.client->lastAnswer() == "time-out"; }));
    EXPECT_EQ(run.client->queuedCount(), 4u) << "a time-out keeps the batch";
    ASSERT_TRUE(run.drain());
    collector.release();
    EXPECT_EQ(countedTypes(), typesNumbered("slow-", 0, 4));
    EXPECT_EQ(collector.countedCount(), 4u);
    // The client cannot know that the first sending arrived, so it has to send again. Keeping the
    // insert ids is what lets the collector recognise all four as repeats and leave the count at
    // 4.
    EXPECT_EQ(collector.duplicates(), 4u) << "the second sending carried the same insert ids";
}

TEST_F(CollectorClientTest, NoCollectorListeningIsRetriedUntilOneAnswers)
{
    std::string closed;
    {
        // A collector is started only to learn an address and is then ended, which leaves an
        // address on this machine where nothing listens.
        LoopbackCollector gone;
        closed = gone.address();
    }
    CollectorSettings s = settings();
    s.address = closed;
    GameRun run(s);
    run.enqueue("waiting", 0);
    EXPECT_NEAR(run.nextWait(), 1.0, 0.05);
    EXPECT_TRUE(run.client->lastAnswer().starts_with("no connection")) << run.client->lastAnswer();
    // A failed connection is treated like a server error: the event stays queued and the first
    // delay is 1 second.
    EXPECT_EQ(run.client->queuedCount(), 1u);
}

TEST_F(CollectorClientTest, SettingsThatCannotBeSentSafelyKeepEverythingQueued)
{
    struct Case {
        std::string address;
        std::string key;
        std::string warning;
    };
    // Line breaks inside a key would start a header of their own in the request, so such a key is
    // refused before anything is sent.
    const Case cases[] = {
        { collector.address(), collector.apiKey() + "\r\nX-Extra: 1", "Collector not used: the collector key holds control characters; events stay queued" },
        { "http://collect.example.org", collector.apiKey(),
            "Collector not used: the collector address must use https (plain http is only for the loopback address); events stay queued" },
        { "", collector.apiKey(), "Collector not used: the collector address is empty; events stay queued" },
    };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        CollectorSettings s = settings();
        // The client starts without an address, and the refused settings arrive through
        // configure(), as they would from a game that sets them later.
        s.address.clear();
        s.queueFile = own / "collector.sqlite";
        GameRun run(s);
        log.clear();
        run.client->configure(c.address, c.key);
        run.enqueue("held", 0);
        // 120 frames are 2 seconds, longer than the first retry delay, so a client that meant to
        // send would have tried by now.
        run.runner.step(120);
        EXPECT_EQ(run.client->queuedCount(), 1u) << c.warning;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning)) << c.warning;
        for (const auto& line : log.lines())
            EXPECT_EQ(line.text.find(collector.apiKey()), std::string::npos) << line.text;
    }
    // Two of the cases could have used this collector's address or key, so its count shows that
    // nothing went out.
    EXPECT_EQ(collector.requests(), 0u);
}

TEST_F(CollectorClientTest, TheQueueKeepsTheNewestEventsPastItsBound)
{
    CollectorSettings s = settings();
    // Without an address nothing is sent, so events leave the queue only by being dropped.
    s.address.clear();
    s.maxQueuedEvents = 10;
    GameRun run(s);
    for (int i = 0; i < 12; ++i)
        run.enqueue("e" + std::to_string(i), i);
    run.runner.step(); // the frame writes them: 2 dropped from the file
    for (int i = 12; i < 25; ++i)
        run.enqueue("e" + std::to_string(i), i);
    run.client->commit(); // 13 more: 3 dropped while staged, 10 from the file
    // Of 25 events 15 were dropped, 2 at the first write and 13 at the second, and the bound of 10
    // is left.
    EXPECT_EQ(run.client->queuedCount(), 10u);
    EXPECT_EQ(run.client->droppedCount(), 15u);
    const auto full = std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) { return line.text.starts_with("Collector queue full"); });
    EXPECT_EQ(full, 1) << "one warning when dropping starts, not one per event";
    run.client->configure(collector.address(), collector.apiKey());
    ASSERT_TRUE(run.drain());
    // The oldest go first, so e15 to e24 must be the ones that arrive.
    EXPECT_EQ(countedTypes(), typesNumbered("e", 15, 25));
}

TEST_F(CollectorClientTest, ConsentWithdrawnPurgesTheQueueAndRefusesNewEvents)
{
    CollectorSettings s = settings();
    s.address.clear();
    GameRun run(s);
    for (int i = 0; i < 5; ++i)
        run.enqueue("before", i);
    // No frame has run since the events were queued, so the purge has to reach those still in
    // memory as well as the rows in the file.
    run.client->setConsent(false);
    EXPECT_EQ(run.client->queuedCount(), 0u);
    run.enqueue("during", 0);
    EXPECT_EQ(run.client->queuedCount(), 0u);
    // Giving consent again brings nothing back. The event sent meanwhile was refused, not set
    // aside, so only "after" may arrive.
    run.client->setConsent(true);
    run.enqueue("after", 0);
    run.client->configure(collector.address(), collector.apiKey());
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(countedTypes(), (std::set<std::string> { "after" }));
}

TEST_F(CollectorClientTest, EventsQueuedInOneRunAreSentInTheNextWithIdsNeverReused)
{
    CollectorSettings offline = settings();
    offline.address.clear();
    {
        // This run never steps a frame. The events reach the file only because the client writes
        // them when it is destroyed at the end of the scope.
        GameRun first(offline);
        for (int i = 0; i < 3; ++i)
            first.enqueue("first-run", i);
    }
    {
        GameRun second(settings());
        EXPECT_EQ(second.client->queuedCount(), 3u);
        ASSERT_TRUE(second.drain());
    }
    {
        // The rows sent are gone; a new run must not hand out their numbers again.
        GameRun third(settings());
        for (int i = 0; i < 3; ++i)
            third.enqueue("third-run", i);
        ASSERT_TRUE(third.drain());
    }
    EXPECT_EQ(collector.countedCount(), 6u);
    // The collector drops an insert id it has seen before, so a number used twice would show up
    // here as a duplicate and make the count above less than 6.
    EXPECT_EQ(collector.duplicates(), 0u);
}

TEST_F(CollectorClientTest, ADamagedQueueFileIsKeptAsideAndANewQueueStarts)
{
    {
        std::ofstream junk(directory / "collector.sqlite", std::ios::binary);
        // 8192 bytes that do not begin with SQLite's file header, so SQLite itself refuses the
        // file.
        junk << std::string(8192, 'z');
    }
    GameRun run(settings());
    // The damaged file is renamed, not deleted, so its contents can still be looked at.
    EXPECT_TRUE(std::filesystem::exists(directory / "collector.sqlite.broken-1"));
    const std::string file = (directory / "collector.sqlite").string();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "Collector queue " + file + " was damaged (file is not a database); kept as collector.sqlite.broken-1, a new queue starts"));
    run.enqueue("fresh", 0);
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(collector.countedCount(), 1u);
}

TEST_F(CollectorClientTest, AQueueWhoseIdsRunAheadOfItsRowsSendsThemAllAndNewEventsNeverRepeatThem)
{
    CollectorSettings offline = settings();
    offline.address.clear();
    {
        GameRun first(offline);
        first.enqueue("kept", 0);
        first.enqueue("kept", 1);
    }
    // Row 2 now holds the id that row 3 would be given: the file's unique ids would refuse every new event.
    testsupport::executeSql(directory / "collector.sqlite",
        "UPDATE events SET insert_id = substr(insert_id, 1, 33) || '3',"
        " body = replace(body, substr(insert_id, 1, 33) || '2', substr(insert_id, 1, 33) || '3') WHERE row = 2");
    // An insert id is 33 characters that stay the same followed by a number, and the statement
    // above changed the second row's number from 2 to 3. The body was changed with it so that both
    // still agree. The client has to number on from the ids in the file; going by the last row, 2,
    // it would give out 3 a second time.
    GameRun second(settings());
    second.enqueue("new", 0);
    second.enqueue("new", 1);
    ASSERT_TRUE(second.drain());
    // The two events of the first run and the two new ones.
    EXPECT_EQ(collector.countedCount(), 4u);
    EXPECT_EQ(collector.duplicates(), 0u);
    EXPECT_EQ(countedTypes(), (std::set<std::string> { "kept", "new" }));
}

TEST_F(CollectorClientTest, ADatabaseThatIsNoQueueIsKeptAsideAndANewQueueStarts)
{
    // This is a sound SQLite file with a table of the right name but without the client's columns.
    // It opens without error, so the mismatch only shows when the queue reads its last row.
    testsupport::executeSql(directory / "collector.sqlite", "CREATE TABLE events(note TEXT); INSERT INTO events VALUES('not ours');");
    GameRun run(settings());
    EXPECT_TRUE(std::filesystem::exists(directory / "collector.sqlite.broken-1"));
    const std::string file = (directory / "collector.sqlite").string();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "Collector queue " + file + " was damaged (Collector queue: cannot read its last row: no such column: row); kept as"
        " collector.sqlite.broken-1, a new queue starts"));
    run.enqueue("fresh", 0);
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(collector.countedCount(), 1u);
}

TEST_F(CollectorClientTest, AWriterKilledInTheMiddleLosesNothingAndNothingIsCountedTwice)
{
    // A third of the requests fail, half of those after the collector has counted the batch.
    collector.setFailureRate(0.3, 7);
    constexpr int kEvents = 400;
    // The pipe's two ends: the child reports through index 1 and the parent reads from index 0. It
    // is made before the fork so that both processes hold it.
    int written[2];
    ASSERT_EQ(pipe(written), 0);
    const pid_t writer = fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        // The child never reads, so it gives up its copy of the reading end.
        close(written[0]);
        {
            GameRun run(settings());
            for (int i = 0; i < kEvents; ++i) {
                run.enqueue("k" + std::to_string(i), i);
                run.runner.step();
                // Reported once the frame it was queued in has ended: from here on it must not be lost.
                if (write(written[1], &i, sizeof i) != sizeof i)
                    _exit(3);
            }
            run.drain();
        }
        // Leaves at once, without running the destructors of the fixture or the exit handlers.
        // Otherwise the child would clean up the scratch directory the parent still uses and
        // report test results of its own.
        _exit(0);
    }
    // The parent has to close its copy of the writing end. While any copy is open, read() never
    // reports the end, and the loop after the kill would wait for ever.
    close(written[1]);
    int last = -1;
    // Reads until the child has reported event 200 of 400. The bound is checked before the read,
    // so the loop stops there instead of waiting for a further number.
    for (int index = 0; last < kEvents / 2 && read(written[0], &index, sizeof index) == sizeof index;)
        last = index;
    // SIGKILL cannot be caught, so the child writes nothing more and closes nothing in order,
    // unlike a run that ends normally.
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Picks up what the child reported between the halfway mark and the kill, so that last is the
    // highest event it vouched for. A write as small as one int goes into a pipe whole, so no
    // number arrives torn.
    for (int index = 0; read(written[0], &index, sizeof index) == sizeof index;)
        last = index;
    close(written[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    // Taken before the second client starts, to tell what the first one delivered from what the
    // restart has added.
    const std::size_t countedBeforeRestart = collector.countedCount();

    collector.setFailureRate(0.3, 8);
    GameRun restarted(settings());
    ASSERT_TRUE(restarted.drain());
    expectCleanBatches();
    const std::set<std::string> types = countedTypes();
    // Counting starts at 0, so last + 1 takes in the last reported event itself.
    const std::set<std::string> acknowledged = typesNumbered("k", 0, last + 1);
    for (const auto& type : acknowledged)
        EXPECT_TRUE(types.contains(type)) << type << " was written and is lost";
    // Each event under one insert id: an event counted twice would show as two ids of one type.
    EXPECT_EQ(types.size(), collector.countedCount());
    // The child reports each event before it queues the next, so at most one can have been written
    // without being reported.
    EXPECT_LE(types.size(), acknowledged.size() + 1) << "only the event being written at the kill may come on top";
    // If the killed client had already delivered everything, the restart would have had nothing to
    // recover.
    EXPECT_LT(countedBeforeRestart, types.size()) << "the kill came after everything was sent; the case shows nothing";
}
