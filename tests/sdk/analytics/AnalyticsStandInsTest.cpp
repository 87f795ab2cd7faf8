// The analytics SDK stand-ins: each call one JSON line in its backend's log (appended across runs, kept in
// memory when the file cannot be written), the AppsFlyer device id and first launch kept in the store across
// restarts, the attribution answer on the main loop, and the attribution reader refusing what it cannot read.
#include "sdk/analytics/AnalyticsJson.h"
#include "sdk/analytics/AnalyticsSdks.h"
#include "sdk/analytics/InlineCallLogWriter.h"

#include "support/ScratchDirectory.h"

#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Parses into ordered_json so that dump() gives the fields back in the order they were written,
// which the exact comparisons rely on. A file that does not exist gives an empty list; a line that
// is not JSON throws and so fails the test.
std::vector<nlohmann::ordered_json> readLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// Remembers what the SDK answered to the attribution question.
struct AttributionTarget : framework::IAppsFlyerConversionData {
    // Both callbacks write into one list, so a test sees the order and the number of answers as
    // well as their kind. The prefix "success " is eight characters long, which a test relies on
    // when it cuts it off.
    std::vector<std::string> answers;
    void onConversionDataSuccess(const std::string& data) override { answers.push_back("success " + data); }
    void onConversionDataFail(const std::string& error) override { answers.push_back("fail " + error); }
};

struct StandInsTest : ::testing::Test {
    testsupport::ScratchDirectory dir;
    // The store belongs to the fixture and is handed to each world it makes. A restart is played
    // by making a new world and new SDKs on this same store.
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    engine::CapturingLog log;

    // Each world starts with its own clock at 10:00:00, which is why the log lines can be compared
    // including their "at" field. The seed lets a test give two runs different random sequences.
    std::unique_ptr<engine::World> makeWorld(std::uint64_t seed = 1)
    {
        engine::WorldSettings settings;
        settings.seed = seed;
        settings.store = store;
        settings.clock = std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 12, 24, 10, 0, 0 }, engine::DateTimeKind::Utc));
        return std::make_unique<engine::World>(std::move(settings));
    }
    // The analytics directory is not made here; the SDKs have to create it before their first line
    // can be written.
    sdk::AnalyticsSdkOptions options() const { return { dir / "analytics", {}, {} }; }
};

TEST_F(StandInsTest, EveryCallIsOneJsonLineWithItsFieldsInOrderAppendedAcrossRuns)
{
    // Both runs use the same directory. The second must add to the first run's file, so the count
    // goes from 2 to 4; a log that was cut on opening would give 2 again.
    for (int run = 0; run < 2; ++run) {
        auto world = makeWorld();
        sdk::AnalyticsSdks sdks(*world, options());
        sdks.byteBrew->initializeByteBrew();
        sdks.byteBrew->newCustomEvent("game_complete_level", { { "level_number", "3" }, { "coins", "0.5" } });
        engine::HeadlessRunner(*world).step(); // the frame's end hands the lines to the writer
        // Waits for the writer to finish. Without it the file could be read while lines are still
        // on their way to disk.
        sdks.sync();
        const auto lines = readLines(dir / "analytics" / "bytebrew.jsonl");
        ASSERT_EQ(lines.size(), 2u * static_cast<std::size_t>(run + 1));
    }
    const auto lines = readLines(dir / "analytics" / "bytebrew.jsonl");
    // Index 1 is the first run's second call. Comparing the whole text fixes the order of the
    // fields too: the time, the call, then the arguments.
    EXPECT_EQ(lines[1].dump(), R"({"at":"2026-12-24 10:00:00","call":"newCustomEvent","name":"game_complete_level",)"
                               R"("parameters":{"level_number":"3","coins":"0.5"}})");
    // Index 2 is the first call of the second run, which shows that it was put after the first
    // run's lines.
    EXPECT_EQ(lines[2]["call"], "initializeByteBrew");
}

// The writing happens off the main thread; what the game sent is on disk when it pauses (a phone may end it
// without another word) and when it ends, however many calls a frame held, and the values are the ones of
// the moment of the call even when the caller's own change afterwards.
TEST_F(StandInsTest, EveryCallIsWrittenByThePauseAndByTheEndInTheOrderMade)
{
    constexpr int kEvents = 3000; // more than one hand-over's worth within a frame
    auto world = makeWorld();
    {
        sdk::AnalyticsSdks sdks(*world, options());
        // One list is changed and passed again for each event. Were it kept by reference until the
        // writing, many lines would show a later number than the one they were sent with.
        framework::TextParameters values { { "n", "0" } };
        for (int i = 0; i < kEvents; ++i) {
            values[0].second = std::to_string(i);
            sdks.appsFlyer->sendEvent("tick", values);
        }
        // No frame is stepped and no sync is made before the file is read, so the pause itself has
        // to hand over the lines and wait until they are written.
        rx::MainLoop::of(*world).pauseChanged(true);
        const auto paused = readLines(dir / "analytics" / "appsflyer.jsonl");
        ASSERT_EQ(paused.size(), static_cast<std::size_t>(kEvents));
        for (int i = 0; i < kEvents; ++i)
            ASSERT_EQ(paused[static_cast<std::size_t>(i)]["values"]["n"], std::to_string(i)) << i;
        rx::MainLoop::of(*world).pauseChanged(false);
        // This call gets neither a frame nor a pause. Only the end of the scope, where the SDKs
        // are destroyed, can bring it to disk.
        sdks.byteBrew->newCustomEvent("last", {});
    }
    const auto ended = readLines(dir / "analytics" / "bytebrew.jsonl");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["name"], "last");
}

// A platform without threads writes on the main thread as the frame ends: the same lines, there at once.
TEST_F(StandInsTest, TheInlineWriterPutsAFramesLinesOnDiskAsTheFrameEnds)
{
    auto world = makeWorld();
    sdk::AnalyticsSdkOptions singleThreaded = options();
    // Replaces the writer the SDKs would otherwise use, which lets the inline path be tested on a
    // platform that has threads.
    singleThreaded.writer = std::make_shared<sdk::InlineCallLogWriter>();
    sdk::AnalyticsSdks sdks(*world, singleThreaded);
    sdks.inhouse->logEvent("session_start", { { "n", std::int32_t { 1 } } });
    EXPECT_TRUE(readLines(dir / "analytics" / "inhouse.jsonl").empty()) << "noted, not yet handed over";
    // No sync follows this step: with the inline writer the lines must be in the file when the
    // frame returns.
    engine::HeadlessRunner(*world).step();
    const auto lines = readLines(dir / "analytics" / "inhouse.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // init was not called, so the event carries beforeInit. The property stays the number 1 and
    // does not become a text.
    EXPECT_EQ(lines[0].dump(), R"({"at":"2026-12-24 10:00:00","call":"logEvent","name":"session_start","properties":{"n":1},"beforeInit":true})");
}

TEST_F(StandInsTest, ValuesKeepTheirKindsAndTheInhouseKeyIsNeverWritten)
{
    auto world = makeWorld();
    {
        sdk::AnalyticsSdks sdks(*world, options());
        // Sent before init, so this line must be marked, while the event after init must not be.
        sdks.inhouse->logEvent("early", {});
        sdks.inhouse->init("https://collector.example/events", "secret-key-123");
        sdks.inhouse->logEvent("session_start",
            { { "n", std::int32_t { 7 } }, { "f", 0.5f }, { "s", std::string("x") }, { "null", std::monostate {} } });
    }
    // Read after the scope has closed, since the end of the SDKs is what completes the file here.
    const auto lines = readLines(dir / "analytics" / "inhouse.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["beforeInit"], true);
    // The log says only that a key was set. The address is written in full.
    EXPECT_EQ(lines[1].dump(), R"({"at":"2026-12-24 10:00:00","call":"init","serverUrl":"https://collector.example/events","apiKeySet":true})");
    // Each kind keeps its JSON form, and a value that holds nothing becomes null instead of being
    // left out. 0.5 is exact as a float, so it prints without rounding digits.
    EXPECT_EQ(lines[2]["properties"].dump(), R"({"n":7,"f":0.5,"s":"x","null":null})");
    EXPECT_FALSE(lines[2].contains("beforeInit"));
    std::ifstream raw(dir / "analytics" / "inhouse.jsonl");
    // Searches the raw bytes instead of the parsed fields, so the key would be found wherever in
    // the file it stood.
    std::string all((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_EQ(all.find("secret-key-123"), std::string::npos);
}

TEST_F(StandInsTest, AnUnwritableDirectoryWarnsOnceAndKeepsTheCallsInMemory)
{
    // A plain file stands where the directory should be. Creating a directory there fails for
    // every user, while removed write permission would not stop a test run as root.
    std::ofstream(dir / "not-a-directory") << "x";
    auto world = makeWorld();
    sdk::AnalyticsSdks sdks(*world, { dir / "not-a-directory", {}, {} });
    sdks.firebase->setUserProperty("install_dttm", "86400");
    sdks.firebase->setAnalyticsCollectionEnabled(false);
    sdks.firebase->logEvent("e", { { "count", std::int64_t { 2 } }, { "ratio", 0.25 }, { "label", std::string("NULL") } });
    // Only Firebase is called here, three times, yet five warnings are expected: each backend's
    // log reports its own file once and the calls add nothing to that.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 5u); // one per backend's log, none per call
    ASSERT_EQ(sdks.firebase->log().recent().size(), 3u);
    // The event is still noted after collection was switched off, with "collected" saying so.
    // Whole numbers, fractions and texts each go under their own field name, and the text "NULL"
    // stays a text.
    EXPECT_EQ(nlohmann::ordered_json::parse(sdks.firebase->log().recent().back()).dump(),
        R"({"at":"2026-12-24 10:00:00","call":"logEvent","name":"e","parameters":[{"name":"count","long":2},)"
        R"({"name":"ratio","double":0.25},{"name":"label","string":"NULL"}],"collected":false})");
}

TEST_F(StandInsTest, TheAppsFlyerDeviceIdIsMadeOnceAndKeptInTheStoreAcrossRestarts)
{
    std::string first;
    {
        auto world = makeWorld(5);
        sdk::AnalyticsSdks sdks(*world, options());
        first = sdks.appsFlyer->getAppsFlyerId();
    }
    EXPECT_TRUE(sdk::LocalAppsFlyerSdk::isDeviceId(first)) << first;
    // The id is compared with the stored one as well, so one that was handed out but never saved
    // would be noticed before the restart.
    EXPECT_EQ(store->getText(sdk::LocalAppsFlyerSdk::kDeviceIdKey), first);
    // Another seed than the first run had, so an equal id has to come from the store and not from
    // the same random sequence being drawn twice.
    auto world = makeWorld(6);
    EXPECT_EQ(sdk::AnalyticsSdks(*world, options()).appsFlyer->getAppsFlyerId(), first);
}

TEST_F(StandInsTest, AStoredDeviceIdThatIsNoIdIsReplacedWithAWarning)
{
    // Near misses of the form: 18 and 20 digits after the hyphen, a letter among the digits before
    // it, and a text of the full 33 characters without a hyphen. A check of the length alone would
    // let the last two through.
    const char* bad[] = { "", "123", "1234567890123-123456789012345678", "1234567890123-12345678901234567890",
        "123456789012a-1234567890123456789", "12345678901234567890123456789012x" };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        store->setText(sdk::LocalAppsFlyerSdk::kDeviceIdKey, text);
        // Drops the warnings of the case before, so the one looked for below belongs to this text.
        log.clear();
        auto world = makeWorld();
        const std::string id = sdk::AnalyticsSdks(*world, options()).appsFlyer->getAppsFlyerId();
        EXPECT_TRUE(sdk::LocalAppsFlyerSdk::isDeviceId(id));
        // The replacement has to be saved as well, or each start would warn again and give the
        // install a new id.
        EXPECT_EQ(store->getText(sdk::LocalAppsFlyerSdk::kDeviceIdKey), id);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
            "The stored AppsFlyer device id \"" + std::string(text) + "\" is not an AppsFlyer id; a new one is made"));
    }
}

TEST_F(StandInsTest, AttributionAnswersOnTheNextFrameOrganicAndFirstLaunchOnlyOnTheFirstStart)
{
    // Both rounds share the fixture's store. The first start leaves its mark there, which is what
    // turns is_first_launch to false in the second round.
    for (bool firstLaunch : { true, false }) {
        SCOPED_TRACE(firstLaunch);
        auto world = makeWorld();
        sdk::AnalyticsSdks sdks(*world, options());
        AttributionTarget target;
        sdks.appsFlyer->initSdk("dev-key", "com.coilix.game", &target);
        sdks.appsFlyer->startSdk();
        EXPECT_TRUE(target.answers.empty()) << "answered inside startSdk()";
        engine::HeadlessRunner runner(*world);
        // One frame more than the answer needs, so that a second answer on the following frame
        // would be counted too.
        runner.step(2);
        ASSERT_EQ(target.answers.size(), 1u);
        EXPECT_EQ(target.answers[0], std::string("success {\"af_status\":\"Organic\",\"af_message\":\"organic install\",\"is_first_launch\":")
                + (firstLaunch ? "true" : "false") + "}");
        // Cuts off the eight characters of "success " and leaves the JSON, which goes back through
        // the SDK's own reader as the game would do it.
        const auto read = sdks.appsFlyer->conversionDataToDictionary(target.answers[0].substr(8));
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(framework::toText(*read->find("is_first_launch")), firstLaunch ? "true" : "false");
    }
}

TEST_F(StandInsTest, AttributionCanBeScriptedToAnswerOtherDataOrToFail)
{
    auto world = makeWorld();
    sdk::AnalyticsSdkOptions scripted = options();
    // Setting an error text turns the answer into a failure, and the text reaches the target
    // unchanged.
    scripted.appsFlyer.conversionError = "network down";
    sdk::AnalyticsSdks sdks(*world, scripted);
    AttributionTarget target;
    sdks.appsFlyer->initSdk("k", "id", &target);
    sdks.appsFlyer->startSdk();
    engine::HeadlessRunner(*world).step(2);
    EXPECT_EQ(target.answers, std::vector<std::string> { "fail network down" });
}

TEST_F(StandInsTest, FacebookInitialisationAnswersOnTheLoopAsScripted)
{
    for (bool succeeds : { true, false }) {
        SCOPED_TRACE(succeeds);
        auto world = makeWorld();
        sdk::AnalyticsSdkOptions scripted = options();
        // The outcome and the delay in seconds before the answer comes.
        scripted.facebook = { succeeds, 0.5 };
        sdk::AnalyticsSdks sdks(*world, scripted);
        int answers = 0;
        sdks.facebook->init([&] { ++answers; }, {});
        engine::HeadlessRunner runner(*world);
        // 0.4 seconds lie before the scripted half second and the 0.2 that follow reach 0.6, so
        // the answer must fall between the two checks.
        runner.stepSeconds(0.4);
        EXPECT_EQ(answers, 0);
        runner.stepSeconds(0.2);
        // The callback runs after a failed start as well. A caller has to ask isInitialized() to
        // learn how it went.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(sdks.facebook->isInitialized(), succeeds);
    }
}

TEST(AttributionReader, ReadsAJsonObjectOfPlainValuesAndRefusesTheRest)
{
    const auto read = sdk::readConversionData(
        R"({"media_source":"restricted","is_first_launch":true,"clicks":3,"cost":0.5,"campaign":null,"extra":{"a":[1]}})");
    ASSERT_TRUE(read.ok()) << read.error();
    std::vector<std::string> texts;
    for (const auto& [name, value] : *read)
        texts.push_back(name + "=" + framework::toText(value));
    // The values come out in the order of the text. Null turns into an empty text, and a nested
    // object is kept as its compact JSON instead of being refused.
    EXPECT_EQ(texts, (std::vector<std::string> { "media_source=restricted", "is_first_launch=true", "clicks=3", "cost=0.5",
                         "campaign=", "extra={\"a\":[1]}" }));
    // The text form hides the kind, so the kind is checked apart: 3 must be a whole number and
    // null must be the empty alternative, not an empty text.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*read->find("clicks")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*read->find("campaign")));

    struct Case {
        std::string text;
        const char* error;
    };
    // In the last row the value alone fills the allowed size, and the eight characters around it
    // push the text over the limit.
    const Case refused[] = {
        { "", "is not JSON" },
        { "{\"a\":", "is not JSON" },
        { "[1,2]", "is not a JSON object" },
        { "\"organic\"", "is not a JSON object" },
        { "{\"a\":\"" + std::string(sdk::kMaxConversionBytes, 'x') + "\"}", "more than" },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const auto result = sdk::readConversionData(c.text);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
    }
}

}
