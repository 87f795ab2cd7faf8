// The analytics record on the real key-value store: the first launch, a later launch, and a record that
// cannot be read.
#include "framework/analytics/AnalyticsModel.h"
#include "framework/storage/Storage.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace framework;

namespace {

struct AnalyticsModelTest : ::testing::Test {
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    // 2026-12-23 21:30:05 UTC, two hours ahead locally.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(
        *engine::DateTime::fromParts({ 2026, 12, 23, 21, 30, 5 }, engine::DateTimeKind::Utc), engine::TimeSpan::fromHours(2));
    engine::CapturingLog log;

    // Each call builds a new Storage and a new model over the fixture's one store and clock. A
    // second call therefore stands for a later start of the application: only what reached the
    // store carries over.
    std::shared_ptr<AnalyticsModel> launch()
    {
        auto model = std::make_shared<AnalyticsModel>(std::make_shared<Storage>(store), clock);
        model->init();
        return model;
    }
};

}

TEST_F(AnalyticsModelTest, AFirstLaunchStoresUtcNowAndALastLaunchADayBeforeLocalNow)
{
    auto model = launch();
    EXPECT_EQ(model->data().m_firstLaunch, "2026-12-23 21:30:05");
    // Local now is 21:30:05 plus two hours, 23:30:05 on the 23rd; a day earlier gives the 22nd at
    // the same time.
    EXPECT_EQ(model->data().m_lastLaunch, "2026-12-22 23:30:05");
    // No test code calls saveData() here, so init() itself must have written the record. The whole
    // text is compared, which pins member names, their order and the zero and empty members.
    EXPECT_EQ(store->getText("AnalyticsData"),
        "{\n"
        "  \"m_firstLaunch\": \"2026-12-23 21:30:05\",\n"
        "  \"m_lastLaunch\": \"2026-12-22 23:30:05\",\n"
        "  \"m_sessionsCount\": 0,\n"
        "  \"m_sessionStartTime\": \"\",\n"
        "  \"m_gameStartTime\": \"\",\n"
        "  \"m_rewardVideoWatchCount\": 0,\n"
        "  \"m_loggedRewardVideoWatchCount\": 0,\n"
        "  \"m_loggedSet_level_finished\": 0,\n"
        "  \"m_loggedSet_level_completed_N_d7\": 0\n"
        "}");
}

TEST_F(AnalyticsModelTest, ALaterLaunchLoadsTheStoredRecordUnchanged)
{
    {
        // The inner scope ends the first model before the second is made, so the values below can
        // only come from the store.
        auto first = launch();
        first->mutableData().m_sessionsCount = 4;
        first->mutableData().m_loggedSet_level_finished = 20;
        first->saveData();
    }
    clock->advance(engine::TimeSpan::fromDays(3));
    auto again = launch();
    // A record created now would say 2026-12-26, so the old date shows that the stored one was
    // loaded.
    EXPECT_EQ(again->data().m_firstLaunch, "2026-12-23 21:30:05");
    EXPECT_EQ(again->data().m_lastLaunch, "2026-12-22 23:30:05");
    EXPECT_EQ(again->data().m_sessionsCount, 4);
    EXPECT_EQ(again->data().m_loggedSet_level_finished, 20);
}

TEST_F(AnalyticsModelTest, AnUnreadableRecordIsKeptAsideAndTheInstallStartsAFreshOne)
{
    // This is valid JSON, but it holds text where the count needs a number.
    const std::string damaged = "{\"m_sessionsCount\": \"many\"}";
    store->setText("AnalyticsData", damaged);
    auto model = launch();
    EXPECT_EQ(store->getText("AnalyticsData.unreadable"), damaged);
    EXPECT_EQ(model->data().m_sessionsCount, 0);
    EXPECT_EQ(model->data().m_firstLaunch, "2026-12-23 21:30:05");
    // Read again from the store, not from the model, to show that the fresh record replaced the
    // damaged text there as well.
    auto reread = readRecord<AnalyticsData>(store->getText("AnalyticsData"));
    ASSERT_TRUE(reread.ok()) << reread.error();
    EXPECT_EQ(reread->m_firstLaunch, "2026-12-23 21:30:05");
    bool warned = false;
    for (const auto& line : log.lines())
        warned = warned || (line.level == engine::LogLevel::Warning && line.text.find("AnalyticsData") != std::string::npos);
    EXPECT_TRUE(warned);
}
