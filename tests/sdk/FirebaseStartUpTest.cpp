// The Firebase start-up as the boot runs it: the container with the Firebase installer, the stand-in SDK
// reading a template file, the boot loader running the waiter, whole frames of 0.1 s of game time. Each
// completion path of the waiter is a row: what the stand-in was told, when the boot goes on, what was bound
// and what was said.
#include "sdk/FirebaseStandIn.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/AdCooldownConfig.h"
#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/firebase/FirebaseInstaller.h"
#include "framework/firebase/FirebaseManager.h"
#include "framework/firebase/FirebaseWaiter.h"
#include "framework/loading/CoreLoader.h"
#include "framework/loading/CoreLoadingInstaller.h"

#include "support/CaseName.h"
#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

using namespace framework;

namespace {

// True when a line of the log has the text in it.
bool mentions(const engine::CapturingLog& log, const std::string& text)
{
    for (const auto& line : log.lines()) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The values differ from what an unbound run shows: 30 against the cooldown of 60 that boot()
// sets, Top against the default Bottom. That is how a test tells whether binding took place. The
// group id is there for the segment event.
constexpr const char* kTemplate = R"({
  "parameters": {
    "ad_cooldown_value_inter": { "defaultValue": { "value": "30" } },
    "banner_position": { "defaultValue": { "value": "Top" } },
    "group_id": { "defaultValue": { "value": "B" } }
  }
})";

// Besides recording, it checks the type and the default-parameter flag of each event, so a test
// fails on an event sent in another way even if it never looks at the list.
struct RecordingAnalytics : IAnalytics {
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
    void customEvent(const std::string& name, const AnalyticsParameters& parameters, AnalyticsType type, bool trackDefaultParams) override
    {
        EXPECT_EQ(type, AnalyticsType::Default);
        EXPECT_FALSE(trackDefaultParams);
        events.emplace_back(name, parameters);
    }
};

// Counts the starts, so that a second one shows as 2 and not just as started.
struct RecordingBackend : IFirebaseAnalyticsManager {
    int inits { 0 };
    void init() override { ++inits; }
};

// Holds the boot for a while before the Firebase waiter runs, as an earlier start-up step would.
class HoldingWaiter : public AbstractWaiter {
public:
    // The base is initialised before the members, so it has to get a copy of loop; moving it there
    // would leave m_loop empty.
    HoldingWaiter(std::shared_ptr<ActionCommand::Factory> factory, std::shared_ptr<rx::MainLoop> loop, double seconds)
        : AbstractWaiter(std::move(factory), loop)
        , m_loop(std::move(loop))
        , m_seconds(seconds)
    {
    }
    // Puts this waiter ahead of the Firebase one, which then starts when the hold is over.
    std::int32_t order() const override { return -1; }

protected:
    // Returns at once with the timer running; the waiter is finished when the callback calls
    // complete(true).
    void execute() override { m_timer = m_loop->timer(m_seconds, [this] { complete(true); }); }

private:
    std::shared_ptr<rx::MainLoop> m_loop;
    double m_seconds;
    // Held as a member because the callback uses this: the subscription goes when the waiter goes.
    rx::Subscription m_timer;
};

// What the composition root binds: the SDK, the configuration objects, the hub and the analytics backend.
class PlatformInstaller : public Installer {
public:
    // Has to be set before the context starts, as calling an empty std::function throws.
    std::function<void(Container&)> bindings;
    void installBindings(Container& container) override { bindings(container); }
    std::string name() const override { return "PlatformInstaller"; }
};

// What a test may change before boot(). The config is held by shared pointer and handed on to the
// Firebase installer, so a script's change to it is what the waiter works with.
struct StartUp {
    sdk::FirebaseStandInSettings settings;
    std::shared_ptr<FirebaseConfig> config = std::make_shared<FirebaseConfig>();
    // Left empty, no holding waiter is bound and the Firebase waiter starts with the boot.
    std::optional<double> holdSeconds;
};

// A test prepares a StartUp, usually with plain(), passes it to boot(), which builds the world and
// the container and subscribes to the results, then moves game time with runFor() and looks at
// what was recorded. The store and the scratch directory belong to the fixture and not to the
// world, so a second boot() in one test acts as a restart of the same install. Members are
// destroyed in reverse order: subscriptions first, then the runner, then the world.
struct FirebaseStartUpTest : ::testing::Test {
    engine::CapturingLog log;
    testsupport::ScratchDirectory directory;
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<AbstractAdConfig> ads = std::make_shared<AbstractAdConfig>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    std::shared_ptr<sdk::FirebaseStandIn> standIn;
    // Game time at which the loader reported completion; empty while the boot still waits. boot()
    // does not clear it or updates, so a test that looks at them after a restart clears them
    // itself.
    std::optional<double> completedAt;
    std::vector<bool> updates;
    rx::Subscription loaded;
    rx::Subscription updated;

    // The file name is fixed, so a second call in the same test replaces the first text under the
    // same path.
    std::string templateFile(const std::string& text)
    {
        auto path = directory / "remote_config.json";
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }
    StartUp plain()
    {
        StartUp start;
        start.settings.remoteTemplate = templateFile(kTemplate);
        start.settings.idSeed = 7;
        return start;
    }

    void boot(StartUp start)
    {
        world = std::make_unique<engine::World>(engine::WorldSettings { .store = store });
        // Frames of 0.1 s; runFor() counts ten frames to the second and has to change along with
        // it.
        runner = std::make_unique<engine::HeadlessRunner>(*world, 0.1f);
        // Starts at 60 on each boot, so a cooldown of 30 afterwards can only have come from a
        // remote value.
        ads->m_cooldownConfigs = { std::make_shared<AdCooldownConfig>("inter", AdType::Inter, 60) };
        standIn = std::make_shared<sdk::FirebaseStandIn>(rx::MainLoop::of(*world), world->store(), start.settings);
        auto platform = std::make_unique<PlatformInstaller>();
        // The hold is copied into the lambda because the bindings run later, when the context
        // installs them.
        platform->bindings = [this, hold = start.holdSeconds](Container& c) {
            c.bind<IFirebaseSdk>().fromInstance(standIn);
            c.bind<RemoteConfig>().fromInstance(std::static_pointer_cast<RemoteConfig>(ads));
            c.bind<IAnalytics>().fromInstance(std::static_pointer_cast<IAnalytics>(analytics));
            c.bind<IFirebaseAnalyticsManager>().fromInstance(std::static_pointer_cast<IFirebaseAnalyticsManager>(backend));
            if (hold) {
                c.bind<IWaiter>()
                    .fromMethod<HoldingWaiter>([seconds = *hold](Container& c2) {
                        return std::make_shared<HoldingWaiter>(c2.resolve<ActionCommand::Factory>(), c2.resolve<rx::MainLoop>(), seconds);
                    })
                    .needs<ActionCommand::Factory, rx::MainLoop>()
                    .asCached();
            }
        };
        ContainerContext* context = nullptr;
        world->build([&] {
            context = &world->createObject("SceneContext").addComponent<ContainerContext>();
            context->addInstaller(std::make_unique<CoreInstaller>());
            context->addInstaller(std::make_unique<CoreLoadingInstaller>(CoreLoadingInstaller::defaultTemplate()));
            context->addInstaller(std::move(platform));
            context->addInstaller(std::make_unique<FirebaseInstaller>(start.config));
        });
        // Stops here if the container did not start, before the loader and the manager are looked
        // up.
        ASSERT_TRUE(context->started());
        loaded = CoreLoader::instance(*world)->subscribeLoadingCompleted([this] { completedAt = world->time().time(); });
        updated = manager().subscribeConfigUpdated([this](bool isTimeOut) { updates.push_back(isTimeOut); });
    }
    // Looks the manager up in the present world, so it needs a boot() before it and gives the new
    // one after a restart.
    FirebaseManager& manager() { return *FirebaseManager::instance(*world); }
    // The half rounds to the nearest frame. Without it, 10.2 - 10 + 0.1 comes out just under 0.3
    // in doubles and would be cut to 2 frames instead of 3.
    void runFor(double seconds) { runner->step(static_cast<int>(seconds * 10 + 0.5)); }
};

// One row of the table. The script alters the plain start before the boot, and the other fields
// say what has to come of it.
struct Path {
    std::string name;
    std::function<void(StartUp&)> script;
    // The boot goes on within this window of game time.
    double earliest;
    double latest;
    bool bound;                     // the template's values reach the fields
    std::vector<bool> updates;      // configUpdated, each with its isTimeOut
    std::vector<std::string> lines; // said, whatever the level
};

// A row with a window from 0 to 0.8 goes on without a timeout; the others go on when a wait runs
// out, 3 s for the device token and 10 s for the remote wait unless the script shortens it. An
// update of true marks a wait that ran out or a fetch that failed, false one that brought values.
const std::vector<Path> kPaths {
    { "fetch_tried", [](StartUp&) {}, 0, 0.8, true, { false }, { "Remote config fetched from" } },
    { "remote_config_disabled", [](StartUp& s) { s.config->m_isRemoteConfigEnable = false; }, 0, 0.8, false, {}, {} },
    { "device_token_never_comes", [](StartUp& s) { s.settings.deviceToken = sdk::StandInAnswer::Never; }, 3, 3.2, true, { false },
        { "Get firebase device token timeout" } },
    { "device_token_fails", [](StartUp& s) { s.settings.deviceToken = sdk::StandInAnswer::Fail; }, 3, 3.2, true, { false },
        { "Get firebase device token timeout" } },
    // The remote wait's own timer ends this one, and binds once more.
    { "analytics_id_never_comes", [](StartUp& s) { s.settings.analyticsId = sdk::StandInAnswer::Never; }, 10, 10.2, true, { false, true },
        { "Get firebase analytics id timeout" } },
    { "analytics_id_never_comes_remote_disabled", [](StartUp& s) {
         // With remote config off, the remote wait's time still limits the wait for the analytics
         // id: set to 4, the boot goes on at 4 s, and no config update is sent.
         s.settings.analyticsId = sdk::StandInAnswer::Never;
         s.config->m_isRemoteConfigEnable = false;
         s.config->m_waitRemotesTimeout = 4;
     },
        4, 4.2, false, {}, { "Get firebase analytics id timeout" } },
    { "dependencies_missing", [](StartUp& s) { s.settings.dependencies = DependencyStatus::UnavailableMissing; }, 10, 10.2, false, { true },
        { "Could not resolve all Firebase dependencies: UnavailableMissing" } },
    { "no_default_app", [](StartUp& s) { s.settings.defaultAppFails = true; }, 0, 0.8, false, { true },
        { "Error occured while try get FirebaseApp. See console for details" } },
    { "fetch_slower_than_the_wait", [](StartUp& s) { s.settings.fetchDelaySeconds = 20; }, 10, 10.2, false, { true }, {} },
    { "template_missing", [](StartUp& s) { s.settings.remoteTemplate += ".gone"; }, 0, 0.8, false, { true },
        { "Remote config fetch failed:", "remote_config.json.gone: file not found or unreadable" } },
    { "template_refused", [](StartUp& s) { std::ofstream(s.settings.remoteTemplate) << R"({"parameters": {"a": {"defaultValue": {"value": 3}}}})"; },
        0, 0.8, false, { true }, { "parameters.a.defaultValue.value: must be a text" } },
    { "not_android", [](StartUp& s) { s.settings.platform = "linux"; }, 0, 0.8, true, { false }, {} },
    { "shorter_remote_wait", [](StartUp& s) {
         // The fetch would need 20 s but the wait is cut to 2, so the boot goes on at 2 s with
         // nothing bound.
         s.settings.fetchDelaySeconds = 20;
         s.config->m_waitRemotesTimeout = 2;
     },
        2, 2.2, false, { true }, {} },
};

// FirebaseStartUpTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
struct WaiterPathTest : FirebaseStartUpTest, ::testing::WithParamInterface<Path> { };

}

TEST_P(WaiterPathTest, TheBootGoesOnOnceAtTheRightTimeWithWhatArrived)
{
    const Path& path = GetParam();
    StartUp start = plain();
    path.script(start);
    boot(start);
    runFor(path.earliest);
    // Rows that may go on from 0 s have no time before their window, and for them the run above
    // takes no frames.
    if (path.earliest > 0) {
        EXPECT_FALSE(completedAt.has_value()) << "went on before " << path.earliest << " s";
    }
    // Runs one frame past the window, so a boot that goes on at its very end has been seen.
    // Whether it was too late is judged from the recorded time below, not from this run's length.
    runFor(path.latest - path.earliest + 0.1);
    ASSERT_TRUE(completedAt.has_value()) << "still waiting at " << path.latest << " s";
    EXPECT_GE(*completedAt, path.earliest);
    // The small allowance is for rounding in game time added up from 0.1 s frames.
    EXPECT_LE(*completedAt, path.latest + 1e-6);
    EXPECT_EQ(backend->inits, 1) << "the analytics backend starts with the completion";

    // For the slow fetch with the 10 s wait this makes 10 + 0.3 + 15 = 25.3 s in all, past the 20
    // s the fetch takes, so its late arrival falls into this stretch. A shorter run would no
    // longer cover it.
    runFor(15); // nothing more happens once the waiter is done, not even when a slow fetch arrives
    EXPECT_EQ(backend->inits, 1);
    // Compares the whole list, so an extra update after the completion fails as much as a missing
    // one.
    EXPECT_EQ(updates, path.updates);
    const auto& cooldown = *ads->m_cooldownConfigs[0];
    EXPECT_EQ(cooldown.cooldown(), path.bound ? 30.0f : 60.0f);
    EXPECT_EQ(ads->m_bannerPosition, path.bound ? BannerPosition::Top : BannerPosition::Bottom);
    for (const std::string& line : path.lines)
        EXPECT_TRUE(mentions(log, line)) << "not said: " << line;
    // Asked of the timeout and failure rows too: trouble with Firebase delays the boot but is not
    // reported as a failed waiter.
    EXPECT_TRUE(mentions(log, "Waiter FirebaseWaiter reported true"));
}

INSTANTIATE_TEST_SUITE_P(Paths, WaiterPathTest, ::testing::ValuesIn(kPaths), testing_support::ByName {});

TEST_F(FirebaseStartUpTest, TheOverlayListsEveryBoundFieldWithItsSource)
{
    boot(plain());
    runFor(1);
    std::map<std::string, std::pair<std::string, RemoteValueSource>> listed;
    for (const RemoteValueLine& line : manager().remoteValues())
        listed[line.key] = { line.valueJson, line.source };
    // Values are listed as JSON text: the float 30 reads 30.0 and the position Top reads as the
    // number 1.
    EXPECT_EQ(listed["ad_cooldown_value_inter"], std::make_pair(std::string("30.0"), RemoteValueSource::Remote));
    EXPECT_EQ(listed["banner_position"], std::make_pair(std::string("1"), RemoteValueSource::Remote));
    // The template has no such key, so the field keeps its own value and is listed as Default.
    EXPECT_EQ(listed["ads_inter_load_timeout"], std::make_pair(std::string("10.0"), RemoteValueSource::Default));
    // The lookups above use [], which adds an entry for an absent key, so a key that was not
    // listed would also push this count up.
    EXPECT_EQ(listed.size(), 9u) << "eight settings and one cooldown entry";
}

TEST_F(FirebaseStartUpTest, AGroupIdIsReportedAsTheSegmentOncePerSuccessfulFetch)
{
    boot(plain());
    runFor(1);
    // An ASSERT, because the lines below index the first event.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "ab_segment");
    ASSERT_NE(analytics->events[0].second.find("segment_name"), nullptr);
    EXPECT_EQ(toText(*analytics->events[0].second.find("segment_name")), "B");
    EXPECT_EQ(manager().groupId(), "B");
}

TEST_F(FirebaseStartUpTest, AnEmptyGroupIdSendsNothing)
{
    StartUp start = plain();
    // Writes over the file plain() has just made, leaving the group id out.
    start.settings.remoteTemplate = templateFile(R"({"parameters": {"ad_cooldown_value_inter": {"defaultValue": {"value": "30"}}}})");
    boot(start);
    runFor(1);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(manager().groupId(), "");
}

TEST_F(FirebaseStartUpTest, AWaiterStartingAfterTheFetchBindsAndGoesOnAtOnce)
{
    StartUp start = plain();
    // By 2 s the fetch is done, so the Firebase waiter finds the values already there when its
    // turn comes.
    start.holdSeconds = 2;
    start.settings.deviceToken = sdk::StandInAnswer::Never; // not waited for on this path
    boot(start);
    runFor(2.2);
    ASSERT_TRUE(completedAt.has_value());
    // Waiting for the token would have taken 3 s more, to about 5 s, so going on by 2.2 s shows
    // that the wait was skipped.
    EXPECT_LE(*completedAt, 2.2 + 1e-6);
    EXPECT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f);
    EXPECT_FALSE(mentions(log, "Get firebase device token timeout"));
    // Runs on to 7.2 s, past the 5 s at which a token timer started at 2 s would have spoken.
    runFor(5);
    EXPECT_FALSE(mentions(log, "Get firebase device token timeout")) << "the token timer never started";
}

TEST_F(FirebaseStartUpTest, TokensAreKeptInTheStoreAndStayTheSameAcrossRestarts)
{
    boot(plain());
    runFor(1);
    std::string token = store->getText(FirebaseManager::kDeviceTokenKey);
    std::string id = store->getText(FirebaseManager::kAnalyticsIdKey);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(id.size(), 32u);
    // The token is the installation id, a colon and more text, which ties it to this install.
    EXPECT_TRUE(token.starts_with(standIn->installationId() + ":")) << token;
    EXPECT_TRUE(standIn->crashlyticsEnabled());
    EXPECT_TRUE(standIn->logLevelError());

    // A restart by hand, in the order the fixture's own destruction would take: what hangs on the
    // world goes before the world. The store stays, and it carries the ids over.
    loaded.dispose();
    updated.dispose();
    runner.reset();
    world.reset();
    StartUp again = plain();
    again.settings.idSeed = 99; // a new seed makes no new ids for an install that has them
    boot(again);
    runFor(1);
    EXPECT_EQ(store->getText(FirebaseManager::kDeviceTokenKey), token);
    EXPECT_EQ(store->getText(FirebaseManager::kAnalyticsIdKey), id);
}

TEST_F(FirebaseStartUpTest, OffAndroidNoTokenIsAskedForOrStored)
{
    StartUp start = plain();
    start.settings.platform = "linux";
    boot(start);
    runFor(1);
    EXPECT_FALSE(store->hasKey(FirebaseManager::kDeviceTokenKey));
    EXPECT_FALSE(store->hasKey(FirebaseManager::kAnalyticsIdKey));
    // Counts as received although nothing was stored, so that a wait on it does not hold the boot
    // off Android.
    EXPECT_TRUE(manager().deviceTokenReceived().value());
}

TEST_F(FirebaseStartUpTest, ALaterRefusedValueFallsBackAndIsReportedAsAnIssue)
{
    boot(plain());
    runFor(1);
    ASSERT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f);
    std::vector<FirebaseManager::ConfigIssue> issues;
    // Subscribed after the first binding, so the list holds just the issues of the update made
    // below.
    rx::Subscription s = manager().subscribeConfigIssue([&](const FirebaseManager::ConfigIssue& issue) { issues.push_back(issue); });
    std::ofstream(standIn->settings().remoteTemplate) << R"({"parameters": {"ad_cooldown_value_inter": {"defaultValue": {"value": "soon"}}}})";
    bool fetched = false;
    // Activation is asked for inside the fetch's callback, since the fetched values have to have
    // arrived before they can become the active ones.
    standIn->fetchRemoteConfig(0, [&](FetchStatus) { standIn->activateRemoteConfig([&](bool) { fetched = true; }); });
    runFor(0.5);
    ASSERT_TRUE(fetched);
    // The waiter finished with the boot, so the new values are bound by a direct call.
    manager().updateConfigs(false);
    // The fallback is the value last applied, 30, and not the 60 the boot began with.
    EXPECT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f);
    // The key the new template no longer has falls back too: an empty text is no value.
    ASSERT_EQ(issues.size(), 2u);
    // A missing key is reported with an empty received value next to the value that stays in use.
    // The group id is gone from the new template as well, yet it raises no issue: there are two in
    // all.
    EXPECT_EQ(issues[0], (FirebaseManager::ConfigIssue { { "parameter_name", "banner_position" }, { "received_value", "" }, { "applied_value", "1" } }));
    EXPECT_EQ(issues[1], (FirebaseManager::ConfigIssue { { "parameter_name", "ad_cooldown_value_inter" }, { "received_value", "soon" }, { "applied_value", "30.0" } }));
    EXPECT_EQ(ads->m_bannerPosition, BannerPosition::Top);
    EXPECT_TRUE(mentions(log, "Remote value \"ad_cooldown_value_inter\" = \"soon\" refused"));
    for (const RemoteValueLine& line : manager().remoteValues()) {
        if (line.key == "ad_cooldown_value_inter") {
            EXPECT_EQ(line.source, RemoteValueSource::FallBack);
        }
    }
}

TEST_F(FirebaseStartUpTest, ActivatedValuesOutliveTheRunSoAFailedFetchStillBindsThem)
{
    boot(plain());
    runFor(1);
    ASSERT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f);
    loaded.dispose();
    updated.dispose();
    runner.reset();
    world.reset();
    // A new object starts from its defaults again, with the banner at Bottom. With the old one,
    // values left from the first run would pass for bound ones.
    ads = std::make_shared<AbstractAdConfig>();
    updates.clear();
    completedAt.reset();

    StartUp offline = plain();
    offline.settings.remoteTemplate += ".gone";
    boot(offline);
    runFor(1);
    ASSERT_TRUE(completedAt.has_value());
    EXPECT_FALSE(manager().fetched().value());
    // The update is marked true because the fetch failed, yet the values are bound, from the
    // active config the first run left in the store. In the template_missing row the store is
    // empty and the same failure leaves 60 and Bottom.
    EXPECT_EQ(updates, (std::vector<bool> { true }));
    EXPECT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f) << "the last run's active values";
    EXPECT_EQ(ads->m_bannerPosition, BannerPosition::Top);
}

TEST_F(FirebaseStartUpTest, AStoredConfigThatDoesNotReadIsSetAsideAndTheFetchGoesOn)
{
    store->setText(sdk::FirebaseStandIn::kActiveConfigKey, "{\"parameters\": ");
    boot(plain());
    // Checked before any frame has run: the stored text is refused during the boot itself, not at
    // the fetch.
    EXPECT_TRUE(mentions(log, "Stored remote config refused (sdk.firebase.active_config: not JSON); kept under sdk.firebase.active_config.unreadable"));
    // The refused text is kept unchanged under the second key, so the later write of new active
    // values does not lose it.
    EXPECT_EQ(store->getText(std::string(sdk::FirebaseStandIn::kActiveConfigKey) + ".unreadable"), "{\"parameters\": ");
    runFor(1);
    EXPECT_EQ(ads->m_cooldownConfigs[0]->cooldown(), 30.0f);
    EXPECT_TRUE(store->hasKey(sdk::FirebaseStandIn::kActiveConfigKey)) << "the new active values are kept";
}
