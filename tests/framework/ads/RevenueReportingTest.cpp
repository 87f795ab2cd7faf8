// Ad revenue reporting: the events of a paid impression, a click and an ad review as the backends receive them
// through the real analytics hub, the revenue loggers, which formats feed the revenue batch, and the batch
// itself on a real store file: its size, the send on pause, rounding, and a kill between reports.
#include "framework/ads/applovin/ApplovinRevenueReporter.h"
#include "framework/ads/applovin/RoasCacheModel.h"
#include "framework/ads/applovin/RoasValueSender.h"
#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/AnalyticsModel.h"
#include "framework/storage/Storage.h"

#include "support/ScratchDirectory.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace framework;

namespace {

using Journal = std::vector<std::string>;

// A backend that writes what its SDK was handed into a journal shared with the loggers, so the order across
// backends and loggers shows.
class JournalBackend final : public AnalyticsManager {
public:
    // The backend keeps a reference to the journal, not a copy, so the journal has to outlive it.
    // The bit passed in is what analyticsType() reports to the hub, and it also becomes the first
    // word of each line this backend writes.
    JournalBackend(std::shared_ptr<AdsAnalytics> hub, std::shared_ptr<AnalyticsModel> model, AnalyticsType bit, Journal& journal)
        : AnalyticsManager(std::move(hub), std::move(model))
        , m_bit(bit)
        , m_journal(journal)
    {
    }
    AnalyticsType analyticsType() const override { return m_bit; }
    bool isInitialized() const override { return true; }

protected:
    // Rebuilds the event under its own name and parameters so that toText() can render it as one
    // line, for example `Firebase max_ad_impression ("value": "0.0125", "currency": "USD")`.
    // Parameters are added in the order received, so a test comparing the line also checks their
    // order.
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override
    {
        AnalyticsEvent copy(customEvent);
        for (const auto& [name, value] : customEventParams)
            (void)copy.parameters().add(name, value);
        m_journal.push_back(toString(m_bit) + " " + copy.toText());
    }

private:
    AnalyticsType m_bit;
    Journal& m_journal;
};

class JournalLogger final : public IAdRevenueLogger {
public:
    JournalLogger(std::string name, Journal& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    // Network, revenue and currency are packed into the event name, which puts them ahead of the
    // bracketed parameters: `logger-a StandIn 0.0125 USD (...)`. The logger's own name leads the
    // line, so two loggers given the same call stay distinguishable and their order can be
    // checked.
    void logAdRevenue(const std::string& networkName, double revenue, const std::string& currency,
        const AnalyticsParameters& parameters) override
    {
        AnalyticsEvent shown(networkName + " " + toText(revenue) + " " + currency);
        for (const auto& [name, value] : parameters)
            (void)shown.parameters().add(name, value);
        m_journal.push_back(m_name + " " + shown.toText());
    }

private:
    std::string m_name;
    Journal& m_journal;
};

// Every field gets a distinct value, so two swapped parameters would show in the expected text.
// The waterfall field holds JSON with quotes of its own, which checks that such text passes
// through unchanged.
MaxAdInfo shownAd(double revenue = 0.0125)
{
    MaxAdInfo info;
    info.placement = "level_end";
    info.revenue = revenue;
    info.creativeIdentifier = "cr-7";
    info.networkName = "StandIn";
    info.networkPlacement = "np-1";
    info.adUnitIdentifier = "inter-unit";
    info.adFormat = "INTER";
    info.revenuePrecision = "exact";
    info.waterfallInfo = R"({"name":"default","latency_ms":12})";
    return info;
}

// The text of shownAd() with its default revenue, shared by the show and click events. It has to
// change together with shownAd(), and it doesn't fit a call with another revenue. The ad review
// event puts waterfall_info before revenue_precision, so its test spells the list out instead of
// using this one.
const std::string kShowParameters = R"(("placement": "level_end", "revenue": "0.0125", "creative_id": "cr-7", "network_name": "StandIn", )"
                                    R"("network_placement": "np-1", "ad_unit_id": "inter-unit", "ad_format": "INTER", "revenue_precision": "exact", )"
                                    R"("waterfall_info": "{"name":"default","latency_ms":12}"))";

// One application's worth of revenue reporting on the store file in `directory`: the real hub with a backend
// per bit and a default-parameter filler (so an event that asks for defaults shows it), two loggers.
struct Reporting {
    // Declared first so that it is destroyed last: the backends and loggers below hold references
    // to it. For the same reason a Reporting should stay where it was built, since a copy's
    // backends would still write to the original's journal.
    Journal journal;
    std::shared_ptr<engine::KeyValueStore> store;
    std::shared_ptr<Storage> storage;
    std::shared_ptr<AdsAnalytics> hub = AdsAnalytics::makeDetached();
    std::shared_ptr<AnalyticsModel> analyticsModel;
    std::vector<std::unique_ptr<JournalBackend>> backends;
    std::shared_ptr<RoasCacheModel> cache;
    std::shared_ptr<RoasValueSender> sender;
    std::unique_ptr<ApplovinRevenueReporter> reporter;

    // The initialisers run in member order, so the store exists before the storage that wraps it,
    // and the storage before the two models that use it. With the default batch size of 20, a test
    // sending a handful of reports won't trigger a batch by itself.
    Reporting(const std::filesystem::path& directory, RoasCollection collection = {}, std::int32_t cacheCount = 20)
        : store(std::make_shared<engine::KeyValueStore>(directory / "saves.db"))
        , storage(std::make_shared<Storage>(store))
        , analyticsModel(std::make_shared<AnalyticsModel>(storage, std::make_shared<engine::ManualClock>()))
        , cache(std::make_shared<RoasCacheModel>(storage))
    {
        // Marks events that ask for default parameters: they end in `"default": "yes"`, and the
        // others don't. In the expected journals only the two Appsflyer events of a paid
        // impression carry the mark; the batch event does not.
        hub->parametersFiller().push_back([](AnalyticsParameters parameters) {
            (void)parameters.add("default", std::string("yes"));
            return parameters;
        });
        // Facebook and ByteBrew are attached although no expected journal names them. An event
        // routed to either by mistake would add a line and break the comparison.
        for (AnalyticsType bit : { AnalyticsType::Facebook, AnalyticsType::Firebase, AnalyticsType::Appsflyer,
                 AnalyticsType::Inhouse, AnalyticsType::ByteBrew }) {
            auto backend = std::make_unique<JournalBackend>(hub, analyticsModel, bit, journal);
            backend->created();
            backend->enable();
            backends.push_back(std::move(backend));
        }
        // Reads back whatever batch the store file holds before any report can be added. The
        // restart test and the stored-batch test depend on this happening inside the constructor.
        cache->load();
        sender = std::make_shared<RoasValueSender>(RoasValueSender::Settings { cacheCount, "af-device-1", "org.coilix.game" }, cache, hub);
        std::vector<std::shared_ptr<IAdRevenueLogger>> loggers { std::make_shared<JournalLogger>("logger-a", journal),
            std::make_shared<JournalLogger>("logger-b", journal) };
        reporter = std::make_unique<ApplovinRevenueReporter>(hub, std::move(loggers), sender, collection);
    }

    // Reads the raw text under the cache's key, past RoasCacheModel, so a test sees what was
    // written to the store. count() and sum() below read the model's data in memory instead;
    // checking both sides shows that they agree.
    std::string stored() const { return store->getText(RoasCacheStorage::kTypeName); }
    std::int32_t count() const { return cache->data().EventsCount; }
    std::string sum() const { return cache->data().RevenueValue.toText(); }
};

// The log lives for a whole test, so tests that loop over cases clear it between them, or one
// case's messages would count towards the next.
struct RevenueReportingTest : ::testing::Test {
    testsupport::ScratchDirectory directory;
    engine::CapturingLog log;
};

// The sum is passed as text because its scale matters: "0.00040" and "0.0004" are the same amount
// but different events here.
std::string batchEvent(const std::string& sum)
{
    return R"(Appsflyer ad_impression_roas_value ("af_revenue": ")" + sum
        + R"(", "appsflyer_device_id": "af-device-1", "bundle_id": "org.coilix.game", "eventCurrency": "USD"))";
}

// Picks out the running totals the batch logs for each report, leaving aside whatever else was
// logged. The order is kept, so the last line is the newest total.
std::vector<std::string> batchLines(const engine::CapturingLog& log)
{
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        if (line.text.starts_with("Roas events cache"))
            lines.push_back(line.text);
    }
    return lines;
}

}

TEST_F(RevenueReportingTest, APaidImpressionSendsItsEventsAndLoggerCallsInOrderWhetherOrNotTheBatchTakesIt)
{
    const Journal expected {
        R"(Firebase ad_impression ("ad_platform": "AppLovin", "ad_source": "StandIn", "ad_unit_name": "inter-unit", "ad_format": "INTER", "value": "0.0125", "currency": "USD"))",
        "Inhouse ad_impression_show_max " + kShowParameters,
        R"(logger-a StandIn 0.0125 USD ("network_placement": "np-1", "ad_unit_id": "inter-unit", "ad_format": "INTER"))",
        R"(logger-b StandIn 0.0125 USD ("network_placement": "np-1", "ad_unit_id": "inter-unit", "ad_format": "INTER"))",
        R"(Firebase max_ad_impression ("value": "0.0125", "currency": "USD"))",
        R"(Appsflyer max_ad_impression ("revenue": "0.0125", "default": "yes"))",
        R"(Appsflyer appsflyer_ad_revenue_integration ("revenue": "0.0125", "default": "yes"))",
    };
    // A fresh directory per format makes each batch start at zero. On a shared file the second
    // collected format would find a count of 1 and end at 2.
    for (MaxAdFormat format : { MaxAdFormat::Interstitial, MaxAdFormat::Rewarded, MaxAdFormat::Banner, MaxAdFormat::MediumRectangle }) {
        testsupport::ScratchDirectory own;
        Reporting reporting(own.path());
        const MaxAdInfo info = shownAd();
        reporting.reporter->onRevenuePaid(format, &info);
        EXPECT_EQ(reporting.journal, expected) << "format " << static_cast<int>(format);
        // The journal is the same either way, because one report doesn't fill a batch of 20;
        // collecting shows in the count alone. Which formats are collected is pinned by
        // WhichRevenuesReachTheBatch, so this line just follows collectsRoas().
        EXPECT_EQ(reporting.count(), reporting.reporter->collectsRoas(format) ? 1 : 0) << "format " << static_cast<int>(format);
    }
}

TEST_F(RevenueReportingTest, TheRevenueIsNarrowedToAFloatOnlyForTheAttributionBackend)
{
    Reporting reporting(directory.path());
    const MaxAdInfo info = shownAd(0.0123456789);
    // Calls the event path directly, without onRevenuePaid() and its batch step, since just the
    // seven events matter here.
    reporting.reporter->revenueHandler(&info);
    // Has to be an ASSERT: the lines below index up to 6 and would read past the end of a shorter
    // journal.
    ASSERT_EQ(reporting.journal.size(), 7u);
    EXPECT_EQ(reporting.journal[0].find(R"("value": "0.0123456789")") != std::string::npos, true) << reporting.journal[0];
    EXPECT_EQ(reporting.journal[4], R"(Firebase max_ad_impression ("value": "0.0123456789", "currency": "USD"))");
    // The nearest float to 0.0123456789 has 0.012345679 as its shortest text, so the lost digits
    // prove the narrowing. The default revenue of 0.0125 would print the same as float or double
    // and show nothing.
    EXPECT_EQ(reporting.journal[5], R"(Appsflyer max_ad_impression ("revenue": "0.012345679", "default": "yes"))");
    EXPECT_EQ(reporting.journal[6], R"(Appsflyer appsflyer_ad_revenue_integration ("revenue": "0.012345679", "default": "yes"))");
}

TEST_F(RevenueReportingTest, ClicksAndAdReviewsGoToTheInhouseEndpointWithTheirFieldsInOrder)
{
    Reporting reporting(directory.path());
    const MaxAdInfo info = shownAd();
    reporting.reporter->clickEvent(&info);
    reporting.reporter->adReviewHandler("review-unit", "review-creative", &info);
    EXPECT_EQ(reporting.journal,
        (Journal {
            "Inhouse ad_impression_click_max " + kShowParameters,
            R"(Inhouse ad_review_max ("placement": "level_end", "revenue": "0.0125", "creative_id": "cr-7", "network_name": "StandIn", )"
            R"("network_placement": "np-1", "ad_unit_id": "inter-unit", "ad_format": "INTER", "waterfall_info": "{"name":"default","latency_ms":12}", )"
            R"("revenue_precision": "exact", "creative_adreview_id": "review-creative", "ad_unit_adreview_id": "review-unit"))",
        }));
}

TEST_F(RevenueReportingTest, AReportWithoutAdInformationIsLoggedAndDropped)
{
    // Lambdas without captures convert to the plain function pointer in `deliver`, so each row can
    // call a different entry point. `errors` is 2 for a collected format, whose report goes to the
    // events and to the batch, and 1 where a single path sees the null.
    struct Case {
        const char* report;
        void (*deliver)(ApplovinRevenueReporter&);
        std::size_t errors;
    };
    const Case cases[] = {
        { "revenue paid, collected format", [](ApplovinRevenueReporter& r) { r.onRevenuePaid(MaxAdFormat::Rewarded, nullptr); }, 2 },
        { "revenue paid, medium rectangle", [](ApplovinRevenueReporter& r) { r.onRevenuePaid(MaxAdFormat::MediumRectangle, nullptr); }, 1 },
        { "click", [](ApplovinRevenueReporter& r) { r.clickEvent(nullptr); }, 1 },
        { "ad review", [](ApplovinRevenueReporter& r) { r.adReviewHandler("unit", "creative", nullptr); }, 1 },
    };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        Reporting reporting(own.path());
        // Comes after the Reporting is built, so that messages from its start-up are not counted.
        log.clear();
        c.deliver(*reporting.reporter);
        EXPECT_TRUE(reporting.journal.empty()) << c.report;
        EXPECT_EQ(log.count("Max adInfo is null"), c.errors) << c.report;
        // Equal to the count of the null message, so no other error may be logged along with it.
        EXPECT_EQ(log.count(engine::LogLevel::Error), c.errors) << c.report;
        EXPECT_EQ(reporting.count(), 0) << c.report;
    }
}

TEST_F(RevenueReportingTest, WhichRevenuesReachTheBatch)
{
    struct Case {
        MobilePlatform platform;
        bool android;
        bool ios;
        bool banners;
        MaxAdFormat format;
        bool collected;
    };
    using P = MobilePlatform;
    using F = MaxAdFormat;
    // The Android rows with only the iOS flag set, and the reverse on iOS, show that the other
    // platform's flag has no effect. Banners need their own flag on top of the platform's, and a
    // medium rectangle stays out even with all three set.
    const Case cases[] = {
        { P::Android, false, true, true, F::Interstitial, false },
        { P::Android, false, true, true, F::Rewarded, false },
        { P::Android, false, true, true, F::Banner, false },
        { P::Android, true, false, false, F::Interstitial, true },
        { P::Android, true, false, false, F::Rewarded, true },
        { P::Android, true, false, false, F::Banner, false },
        { P::Android, true, false, true, F::Banner, true },
        { P::Android, true, true, true, F::MediumRectangle, false },
        { P::Ios, true, false, true, F::Interstitial, false },
        { P::Ios, false, true, false, F::Rewarded, true },
        { P::Ios, false, true, false, F::Banner, false },
        { P::Ios, false, true, true, F::Banner, true },
        { P::Ios, true, true, true, F::MediumRectangle, false },
    };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        // RoasCollection takes iOS before Android, while the rows above list Android first.
        // Swapping the two here would compile without complaint and turn most of the expectations
        // around.
        Reporting reporting(own.path(), RoasCollection { c.ios, c.android, c.banners, c.platform });
        const MaxAdInfo info = shownAd();
        reporting.reporter->onRevenuePaid(c.format, &info);
        const std::string name = std::string(c.platform == P::Android ? "android" : "ios") + " flags " + std::to_string(c.android)
            + std::to_string(c.ios) + std::to_string(c.banners) + " format " + std::to_string(static_cast<int>(c.format));
        EXPECT_EQ(reporting.reporter->collectsRoas(c.format), c.collected) << name;
        EXPECT_EQ(reporting.count(), c.collected ? 1 : 0) << name;
        EXPECT_EQ(reporting.journal.size(), 7u) << name;
    }
}

TEST_F(RevenueReportingTest, TheBatchIsSentWhenTheReportReachingItsSizeArrives)
{
    struct Case {
        std::int32_t cacheCount;
        double lastRevenue;
        std::string sum;
    };
    // Every report but the last is 0.000015 (0.00002 once rounded): a double sum of them would not be exact.
    const Case cases[] = {
        { 20, 1.5, "1.50038" },
        { 3, 0.000015, "0.00006" },
        { 1, 0.25, "0.25" },
    };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        Reporting reporting(own.path(), {}, c.cacheCount);
        const MaxAdInfo small = shownAd(0.000015);
        // Starts at 1 to send one report fewer than the batch size, checking after each that the
        // count grew by one. For size 1 the body doesn't run, and the single report below both
        // opens and fills the batch.
        for (std::int32_t i = 1; i < c.cacheCount; ++i) {
            reporting.reporter->roasHandler(&small);
            ASSERT_EQ(reporting.count(), i) << "size " << c.cacheCount;
        }
        EXPECT_TRUE(reporting.journal.empty()) << "size " << c.cacheCount << ": sent before the batch was full";
        const MaxAdInfo last = shownAd(c.lastRevenue);
        reporting.reporter->roasHandler(&last);
        // For size 20 the nineteen small reports add 19 x 0.00002 = 0.00038, and the last brings
        // 1.5, giving 1.50038. For size 3 it is 3 x 0.00002 = 0.00006. Rounding the total instead
        // of each report would give 0.00005 or less there.
        EXPECT_EQ(reporting.journal, Journal { batchEvent(c.sum) }) << "size " << c.cacheCount;
        EXPECT_EQ(reporting.count(), 0);
        EXPECT_TRUE(reporting.cache->data().RevenueValue.isZero());
        // The emptied batch must reach the store as well as memory; otherwise a restart would load
        // the sent reports again and count them twice.
        EXPECT_EQ(reporting.stored(), "{\n  \"EventsCount\": 0,\n  \"RevenueValue\": \"0\"\n}");
        const auto lines = batchLines(log);
        ASSERT_FALSE(lines.empty());
        // The total is logged with the full count, before the batch is emptied, so the last line
        // still shows what was sent.
        EXPECT_EQ(lines.back(), "Roas events cache, events count: " + std::to_string(c.cacheCount) + ", revenue value: " + c.sum);
        log.clear();
    }
}

TEST_F(RevenueReportingTest, APauseSendsABatchHoldingReportsAndNothingForAnEmptyOne)
{
    Reporting reporting(directory.path());
    // send() is called directly, in place of a pause. With a count of zero it must leave the
    // journal empty instead of reporting a revenue of 0.
    reporting.sender->send();
    EXPECT_TRUE(reporting.journal.empty());

    const MaxAdInfo info = shownAd(0.0031);
    for (int i = 0; i < 3; ++i)
        reporting.reporter->roasHandler(&info);
    // Three reports of 0.0031 make 0.0093, far short of the batch size, so they wait in the store
    // until send() is called.
    EXPECT_EQ(reporting.stored(), "{\n  \"EventsCount\": 3,\n  \"RevenueValue\": \"0.0093\"\n}");
    reporting.sender->send();
    EXPECT_EQ(reporting.journal, Journal { batchEvent("0.0093") });
    EXPECT_EQ(reporting.count(), 0);
    reporting.sender->send();
    EXPECT_EQ(reporting.journal.size(), 1u) << "an emptied batch is not sent again";
}

TEST_F(RevenueReportingTest, RevenuesRoundToFivePlacesAndTinyOnesStillCount)
{
    Reporting reporting(directory.path());
    // In units of 0.00001 these are 1.5, 0.5 and 0.49. The first becomes 2 and the other two
    // become 0, which fits rounding a half to the even digit. The sum therefore stays at 0.00002
    // while the count still rises to 3, so reports worth nothing after rounding also bring the
    // batch closer to being sent.
    for (double revenue : { 0.000015, 0.000005, 0.0000049 }) {
        const MaxAdInfo info = shownAd(revenue);
        reporting.reporter->roasHandler(&info);
    }
    EXPECT_EQ(batchLines(log),
        (std::vector<std::string> {
            "Roas events cache, events count: 1, revenue value: 0.00002",
            "Roas events cache, events count: 2, revenue value: 0.00002",
            "Roas events cache, events count: 3, revenue value: 0.00002",
        }));
    EXPECT_EQ(reporting.count(), 3);
}

TEST_F(RevenueReportingTest, ABatchOfAKilledRunIsCompletedAndSentAfterTheRestart)
{
    // The first run takes seven reports and is killed: no quit, no pause, no write-out of its own.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Reporting first(directory.path());
        const MaxAdInfo info = shownAd(0.000015);
        for (int i = 0; i < 7; ++i)
            first.reporter->roasHandler(&info);
        // SIGKILL can't be caught, so no destructor or exit handler gets to write anything: what
        // the second run finds was stored while the reports came in. The _exit below keeps the
        // child from running on into the rest of the test program should raise() return.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died by the kill. A crash or an ordinary exit in the child would
    // otherwise pass for the situation under test.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Reporting second(directory.path());
    EXPECT_EQ(second.count(), 7);
    EXPECT_EQ(second.sum(), "0.00014");
    const MaxAdInfo info = shownAd(0.000015);
    // Seven stored reports and thirteen new ones make the 20 of a full batch: 0.00014 + 13 x
    // 0.00002 = 0.00040. The trailing zero stays because the sum keeps its five decimal places.
    for (int i = 0; i < 13; ++i)
        second.reporter->roasHandler(&info);
    EXPECT_EQ(second.journal, Journal { batchEvent("0.00040") });
}

TEST_F(RevenueReportingTest, AStoredBatchNoReportsCouldMakeStartsEmptyWithAWarning)
{
    struct Case {
        const char* stored;
        std::int32_t count;
        std::string sum;
        bool warned;
    };
    // The first row is a valid batch and must load quietly with its text intact, trailing zero
    // included. The others each break one rule: a negative count, a negative revenue, text in
    // exponent form, and a JSON number where a string is expected.
    const Case cases[] = {
        { "{\n  \"EventsCount\": 4,\n  \"RevenueValue\": \"0.00120\"\n}", 4, "0.00120", false },
        { "{\n  \"EventsCount\": -3,\n  \"RevenueValue\": \"0.001\"\n}", 0, "0", true },
        { "{\n  \"EventsCount\": 2,\n  \"RevenueValue\": \"-5\"\n}", 0, "0", true },
        // Not a decimal's text: the stored text is kept aside by the storage and the batch starts empty.
        { "{\n  \"EventsCount\": 2,\n  \"RevenueValue\": \"1e5\"\n}", 0, "0", true },
        { "{\n  \"EventsCount\": 2,\n  \"RevenueValue\": 0.5\n}", 0, "0", true },
    };
    for (const Case& c : cases) {
        testsupport::ScratchDirectory own;
        {
            // The inner scope closes this store before Reporting opens the same file.
            engine::KeyValueStore seed(own / "saves.db");
            seed.setText(RoasCacheStorage::kTypeName, c.stored);
        }
        // Cleared before Reporting is built, unlike in the null-report test, because the warning
        // is logged while the constructor loads the batch.
        log.clear();
        Reporting reporting(own.path());
        EXPECT_EQ(reporting.count(), c.count) << c.stored;
        EXPECT_EQ(reporting.sum(), c.sum) << c.stored;
        EXPECT_EQ(log.count(engine::LogLevel::Warning) > 0, c.warned) << c.stored;
    }
}
