// The in-house SDK on the desktop: each call still lands in the readable log, each event also reaches the
// collector at the address init() names, and the tracking options that mean "no consent" purge the queue.
#include "sdk/analytics/AnalyticsSdks.h"

#include "support/LoopbackCollector.h"
#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

struct CollectorInhouseSdkTest : ::testing::Test {
    testsupport::ScratchDirectory dir;
    testsupport::LoopbackCollector collector;
    engine::CapturingLog log;
    engine::World world { [] {
        engine::WorldSettings settings;
        settings.clock = std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 12, 24, 10, 0, 0 }, engine::DateTimeKind::Utc));
        return settings;
    }() };
    engine::HeadlessRunner runner { world };

    sdk::AnalyticsSdkOptions options() const
    {
        sdk::AnalyticsSdkOptions o;
        o.logDirectory = dir / "analytics";
        sdk::CollectorSettings collectorSettings;
        collectorSettings.queueFile = dir / "collector.sqlite";
        o.collector = collectorSettings;
        return o;
    }
    bool drain(sdk::CollectorClient& client)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client.queuedCount() > 0 || client.state() != sdk::CollectorClient::State::Idle) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            runner.step();
        }
        return true;
    }
    static framework::InhouseTrackingOptions allOff()
    {
        return { true, true, true, true, true, true, false };
    }
};

}

TEST_F(CollectorInhouseSdkTest, EventsAreLoggedAndReachTheCollectorAtTheConfiguredAddress)
{
    sdk::AnalyticsSdks sdks(world, options());
    auto inhouse = sdks.inhouseSdk();
    ASSERT_EQ(inhouse.get(), sdks.inhouseCollector.get());
    inhouse->init(collector.address(), collector.apiKey());
    inhouse->logEvent("session_start", { { "n", std::int32_t { 7 } }, { "s", std::string("x") } });
    ASSERT_TRUE(drain(*sdks.collector));
    ASSERT_EQ(collector.countedCount(), 1u);
    EXPECT_EQ(collector.counted().begin()->second, "session_start");
    EXPECT_TRUE(collector.problems().empty());
    sdks.sync();
    std::ifstream lines(dir / "analytics" / "inhouse.jsonl");
    std::string all((std::istreambuf_iterator<char>(lines)), {});
    EXPECT_NE(all.find("\"session_start\""), std::string::npos);
    EXPECT_EQ(all.find(collector.apiKey()), std::string::npos);
}

TEST_F(CollectorInhouseSdkTest, TrackingSwitchedOffPurgesTheQueueUntilAnyTrackingIsBack)
{
    sdk::AnalyticsSdks sdks(world, options());
    auto inhouse = sdks.inhouseSdk();
    inhouse->logEvent("queued", {});
    inhouse->logEvent("queued", {});
    ASSERT_EQ(sdks.collector->queuedCount(), 2u);
    inhouse->setTrackingOptions(allOff());
    EXPECT_EQ(sdks.collector->queuedCount(), 0u);
    inhouse->logEvent("withheld", {});
    EXPECT_EQ(sdks.collector->queuedCount(), 0u);
    inhouse->setTrackingOptions({});
    inhouse->logEvent("sent", {});
    inhouse->init(collector.address(), collector.apiKey());
    ASSERT_TRUE(drain(*sdks.collector));
    ASSERT_EQ(collector.countedCount(), 1u);
    EXPECT_EQ(collector.counted().begin()->second, "sent");
}

TEST_F(CollectorInhouseSdkTest, WithoutACollectorTheLogOnlySdkIsBound)
{
    sdk::AnalyticsSdkOptions logOnly = options();
    logOnly.collector.reset();
    sdk::AnalyticsSdks sdks(world, logOnly);
    EXPECT_EQ(sdks.inhouseSdk().get(), sdks.inhouse.get());
    EXPECT_EQ(sdks.collector, nullptr);
}
