// The five analytics backends composed as the application composes them, on fake SDKs: routing by mask,
// what each SDK is handed (text maps, typed Firebase parameters, Facebook's value-to-sum), waiting for the
// Facebook SDK and for Firebase, the data-sharing switch on every backend, the install time user property,
// the attribution answer and the ad-revenue logger.
#include "FakeAnalyticsSdks.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/analytics/AnalyticsModel.h"
#include "framework/analytics/ConversionData.h"
#include "framework/analytics/backends/AppsflyerInstaller.h"
#include "framework/analytics/backends/BackendValues.h"
#include "framework/analytics/backends/FacebookAnalyticsManager.h"
#include "framework/analytics/backends/FacebookInstaller.h"
#include "framework/analytics/backends/InhouseAnalyticsSettings.h"
#include "framework/composition/Container.h"
#include "framework/composition/CoreInstaller.h"

#include "engine/DateText.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include "rx/MainLoop.h"

#include <gtest/gtest.h>

#include <locale>

using namespace framework;
using namespace analytics_fixture;

namespace {

// The parts must form a real date, since the result is dereferenced directly.
engine::DateTime utc(int year, int month, int day, int hour = 0)
{
    return *engine::DateTime::fromParts({ year, month, day, hour, 0, 0 }, engine::DateTimeKind::Utc);
}

// The five SDK fakes write to one journal, so a test can check the order of calls across SDKs as
// well as their contents. Fakes, clock and journal outlive a world replaced by freshWorld(), and
// so does whatever they recorded.
struct BackendsTest : ::testing::Test {
    engine::CapturingLog log;
    // One day after the epoch, so the first launch is 86400 in Unix seconds, which cannot be
    // mistaken for the 0 sent when the date is unreadable.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(utc(1970, 1, 2));
    std::unique_ptr<engine::World> world;
    std::unique_ptr<Container> container;
    std::shared_ptr<SdkJournal> journal = std::make_shared<SdkJournal>();
    std::shared_ptr<FakeFacebookSdk> facebook = std::make_shared<FakeFacebookSdk>(journal);
    std::shared_ptr<FakeAppsFlyerSdk> appsFlyer = std::make_shared<FakeAppsFlyerSdk>(journal);
    std::shared_ptr<FakeInhouseSdk> inhouse = std::make_shared<FakeInhouseSdk>(journal);
    std::shared_ptr<FakeByteBrewSdk> byteBrew = std::make_shared<FakeByteBrewSdk>(journal);
    std::shared_ptr<FakeFirebaseSdk> firebase = std::make_shared<FakeFirebaseSdk>(journal);
    std::shared_ptr<FakeFirebaseReadiness> firebaseReady = std::make_shared<FakeFirebaseReadiness>();

    BackendsTest() { freshWorld(); }
    // A World of its own: the SDK managers are one per World for its whole run.
    void freshWorld()
    {
        // The container holds borrowed references to the world, its store and its loop, so it has
        // to go first. The destructor and the member order keep the same rule.
        container.reset();
        world.reset();
        engine::WorldSettings settings;
        settings.clock = clock;
        world = std::make_unique<engine::World>(std::move(settings));
    }
    ~BackendsTest() override
    {
        container.reset();
    }

    // The composition as the application's, the SDKs and settings bound from the fakes; then one frame, so
    // the two SDK managers run their first-frame start-up.
    void compose(bool facebookAnswersAtOnce = true, bool firebaseReadyAtStart = true)
    {
        // Set before the container starts, so that start-up already finds the state the test asked
        // for.
        firebaseReady->ready = firebaseReadyAtStart;
        container = std::make_unique<Container>(world.get());
        // These three are bound as borrowed: the fixture's world owns them, not the container.
        container->bind<engine::World>().fromInstance(borrowed(*world));
        container->bind<engine::KeyValueStore>().fromInstance(borrowed(world->store()));
        container->bind<rx::MainLoop>().fromInstance(borrowed(rx::MainLoop::of(*world)));
        container->bind<IFacebookSdk>().fromInstance(facebook);
        container->bind<IAppsFlyerSdk>().fromInstance(appsFlyer);
        container->bind<IInhouseAnalyticsSdk>().fromInstance(inhouse);
        container->bind<IByteBrewSdk>().fromInstance(byteBrew);
        container->bind<IFirebaseAnalyticsSdk>().fromInstance(firebase);
        container->bind<IFirebaseReadiness>().fromInstance(firebaseReady);
        auto appsFlyerConfig = std::make_shared<AppsFlyerConfig>();
        // The second value of each pair is the one used in these runs: the bring-up test expects
        // dev-key and id000000001, and desktop-key for the in-house SDK.
        appsFlyerConfig->Key = { "android-dev-key", "dev-key" };
        appsFlyerConfig->AppId = { "com.coilix.game", "id000000001" };
        container->bind<AppsFlyerConfig>().fromInstance(appsFlyerConfig);
        auto inhouseSettings = std::make_shared<InhouseAnalyticsSettings>();
        inhouseSettings->AmplitudeKey = { "android-key", "desktop-key" };
        inhouseSettings->ProdUrl = "https://collector.test/events";
        container->bind<InhouseAnalyticsSettings>().fromInstance(inhouseSettings);
        CoreInstaller {}.installBindings(*container);
        AdsInstaller(AdsInstaller::applicationBackends()).installBindings(*container);
        AppsflyerInstaller {}.installBindings(*container);
        FacebookInstaller {}.installBindings(*container);
        // Inside a build pass, as the start scene's container starts, so the managers' objects awake.
        engine::Result<void> started = engine::Error { "not run" };
        // The result starts as an error, so a build pass that never calls the function fails the
        // check below with "not run".
        world->build([&] { started = container->start(); });
        // ASSERT_TRUE returns from the enclosing function without a value, so compose() has to
        // stay void. After a failure only compose() is left, and the calling test goes on.
        ASSERT_TRUE(started.ok()) << started.error();
        engine::HeadlessRunner(*world).step();
        if (facebookAnswersAtOnce)
            facebook->answerInit(true);
    }

    AdsAnalytics& hub() { return *container->resolve<AdsAnalytics>(); }
    // Fails the test if the hub reports an error. An event that no backend takes is no error: mask
    // 2 passes here and leaves no entry.
    void send(const std::string& name, AnalyticsType mask, AnalyticsParameters parameters = {})
    {
        auto sent = hub().send(name, parameters, mask, false);
        ASSERT_TRUE(sent.ok()) << sent.error();
    }
    // Which SDKs took the event, in the hub's order.
    std::vector<std::string> takers(const std::string& name)
    {
        // A journal entry reads as SDK, dot, method, then the arguments after spaces.
        // "appsflyer.sendEvent nine {}" matches nine between spaces and gives appsflyer, while
        // "firebase.logEvent now" matches at its end. The method is not looked at, so an event
        // name must not equal an argument of some other call.
        std::vector<std::string> out;
        for (const auto& call : journal->calls) {
            const auto space = call.find(' ');
            if (space != std::string::npos && (call.find(" " + name + " ") != std::string::npos || call.ends_with(" " + name)))
                out.push_back(call.substr(0, call.find('.')));
        }
        return out;
    }
};

TEST_F(BackendsTest, EachMaskReachesExactlyTheBackendsWhoseBitsItHolds)
{
    compose();
    struct Case {
        const char* event;
        std::int32_t mask;
        std::vector<std::string> takers;
    };
    // The masks add up single bits: 1 is Facebook, 4 Firebase, 8 AppsFlyer, and 16 and 32 are the
    // in-house SDK and ByteBrew. So 9 is 1 + 8, 12 is 4 + 8, 48 is 16 + 32, and 60 is all of them
    // but Facebook. Bit 2 belongs to no backend.
    const Case cases[] = {
        { "all", 60, { "firebase", "appsflyer", "inhouse", "bytebrew" } },
        { "default", 48, { "inhouse", "bytebrew" } },
        { "twelve", 12, { "firebase", "appsflyer" } },
        { "nine", 9, { "facebook", "appsflyer" } },
        { "facebook_only", 1, { "facebook" } },
        { "nobody", 2, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        send(c.event, static_cast<AnalyticsType>(c.mask));
        EXPECT_EQ(takers(c.event), c.takers);
    }
    EXPECT_TRUE(log.contains("[event_appsflyer] nine ()"));
    EXPECT_TRUE(log.contains("[event_facebook] nine ()"));
}

TEST_F(BackendsTest, EachSdkIsHandedTheValuesInItsOwnForm)
{
    compose();
    // A comma-decimal locale for the whole program must not change a single text.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the new facet and deletes it with its last user. global()
    // returns the former locale, which is put back below so that later tests do not run with comma
    // decimals.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // 1 | 60 is 61, the mask of all five backends, so one event shows every form side by side.
    send("mixed", static_cast<AnalyticsType>(1 | 60),
        { { "n", std::int32_t { 3 } }, { "half", 0.5f }, { "none", std::monostate {} }, { "byte", std::uint8_t { 200 } },
            { "big", std::uint32_t { 4000000000u } }, { "money", Decimal::parse("1.50").value() }, { "s", std::string("Level_2") } });
    std::locale::global(previous);
    // The text form keeps the decimal's scale, 1.50 and not 1.5, and writes a missing value as
    // NULL.
    EXPECT_EQ(journal->of("appsflyer.sendEvent"), std::vector<std::string> { "appsflyer.sendEvent mixed {n=3, half=0.5, none=NULL, byte=200, big=4000000000, money=1.50, s=Level_2}" });
    EXPECT_EQ(journal->of("bytebrew.newCustomEvent"), std::vector<std::string> { "bytebrew.newCustomEvent mixed {n=3, half=0.5, none=NULL, byte=200, big=4000000000, money=1.50, s=Level_2}" });
    EXPECT_EQ(journal->of("facebook.logAppEvent"), std::vector<std::string> { "facebook.logAppEvent mixed 0.000000 {n=3, half=0.5, none=NULL, byte=200, big=4000000000, money=1.50, s=Level_2}" });
    EXPECT_EQ(journal->of("inhouse.logEvent").size(), 1u);
    // Firebase gets types instead of texts: the 32-bit and 8-bit integers widen to 64 bits, the
    // float and the decimal become doubles, and 1.50 loses its last zero. The unsigned 32-bit
    // value goes as text, and so does the missing one.
    const std::vector<FirebaseParameter> typed = {
        { "n", std::int64_t { 3 } }, { "half", 0.5 }, { "none", std::string("NULL") }, { "byte", std::int64_t { 200 } },
        { "big", std::string("4000000000") }, { "money", 1.5 }, { "s", std::string("Level_2") }
    };
    EXPECT_EQ(firebase->lastParameters, typed);
}

TEST_F(BackendsTest, FacebookEventsWaitForTheSdkAndAFailedStartKeepsThemWaiting)
{
    // Both outcomes run in one test body, so whatever the first pass left in the fakes and the log
    // is cleared by hand, and the second pass gets a new world with new managers.
    for (bool works : { true, false }) {
        SCOPED_TRACE(works);
        journal->calls.clear();
        log.clear();
        facebook->initialized = false;
        freshWorld();
        // The Facebook start is left unanswered here, so the events sent below find the SDK still
        // starting.
        compose(false);
        // A prefix ending in the dot gathers the calls of every method of that SDK, in order.
        EXPECT_EQ(journal->of("facebook."), std::vector<std::string> { "facebook.init" });
        send("early", AnalyticsType::Facebook, { { "a", std::int32_t { 1 } } });
        send("later", AnalyticsType::Facebook);
        EXPECT_TRUE(journal->of("facebook.logAppEvent").empty());
        facebook->answerInit(works);
        if (works) {
            // Once the SDK answers, activation comes first, then the waiting events in the order
            // they were sent, then the two data switches.
            EXPECT_EQ(journal->of("facebook."), (std::vector<std::string> { "facebook.init", "facebook.activateApp",
                                                     "facebook.logAppEvent early 0.000000 {a=1}", "facebook.logAppEvent later 0.000000 {}",
                                                     "facebook.autoLog on", "facebook.advertiserId on" }));
        } else {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
            EXPECT_TRUE(journal->of("facebook.logAppEvent").empty());
            // After a failed start both events are still queued; they are neither sent nor
            // dropped.
            EXPECT_EQ(container->resolve<FacebookAnalyticsManager>()->awaitingAnalyticsEvents().size(), 2u);
        }
    }
}

TEST_F(BackendsTest, FirebaseWaitsForTheAppThenSetsCollectionAndTheInstallTimeAndSendsInOrder)
{
    // Facebook answers at once and Firebase is not ready, so only Firebase holds its events back.
    compose(true, false);
    send("first", AnalyticsType::Firebase);
    send("second", AnalyticsType::Firebase);
    EXPECT_TRUE(journal->of("firebase.").empty());
    // No frame is stepped after this assignment, so the calls expected below have to come from the
    // change itself. Collection and the user property go before the queued events.
    firebaseReady->ready = true;
    // The first launch is the clock's 1970-01-02 00:00:00 UTC.
    EXPECT_EQ(journal->of("firebase."), (std::vector<std::string> { "firebase.collection on", "firebase.setUserProperty install_dttm=86400",
                                            "firebase.logEvent first", "firebase.logEvent second" }));
    EXPECT_TRUE(log.contains("Set user properties, install_dttm: 86400"));
    EXPECT_TRUE(log.contains("[event_firebase] second ()"));
}

// A record edited by hand or written by a broken build: the property still goes, as 0, and the log says why.
TEST_F(BackendsTest, FirebaseInstallTimeOfAnUnreadableFirstLaunchIsZeroWithTheReason)
{
    compose(true, false);
    // The text has the right shape but names year 0, which is no date. It is planted after
    // start-up and before Firebase is ready, because the install time is worked out at that
    // moment.
    container->resolve<AnalyticsModel>()->mutableData().m_firstLaunch = "0000-01-01 00:00:00";
    firebaseReady->ready = true;
    EXPECT_EQ(journal->of("firebase.setUserProperty"), std::vector<std::string> { "firebase.setUserProperty install_dttm=0" });
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "The analytics record's \"m_firstLaunch\" cannot be read: \"0000-01-01 00:00:00\" is not a date: year 0; install_dttm is 0"));
}

TEST_F(BackendsTest, FirebaseReadyAtStartSetsTheUserPropertyAndSendsAtOnce)
{
    compose(true, true);
    // The same two calls as after a wait, but already made by the time compose() returns.
    EXPECT_EQ(journal->of("firebase."), (std::vector<std::string> { "firebase.collection on", "firebase.setUserProperty install_dttm=86400" }));
    send("now", AnalyticsType::All);
    EXPECT_EQ(journal->of("firebase.logEvent"), std::vector<std::string> { "firebase.logEvent now" });
}

TEST_F(BackendsTest, DataSharingSwitchesEveryBackendAsItsSdkAsks)
{
    compose();
    // Drops the start-up calls, so the lists below hold only what the switch caused.
    journal->calls.clear();
    hub().onShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
    InhouseTrackingOptions off;
    off.disableCity = off.disableIPAddress = off.disableIDFA = off.disableCountry = off.disableCarrier = off.disableADID = true;
    EXPECT_EQ(inhouse->options, off); // all off except IDFV
    // ByteBrew has no call in this list, yet the check below shows that its events stop too, so
    // dropping events does not depend on a call to the SDK. Session tracking is set to on in both
    // directions; for the in-house SDK it is the options that change.
    EXPECT_EQ(journal->calls, (std::vector<std::string> { "facebook.autoLog off", "facebook.advertiserId off", "firebase.collection off",
                                  "appsflyer.anonymizeUser on", "inhouse.setTrackingOptions", "inhouse.trackSessionEvents on" }));
    send("dropped", AnalyticsType::All | AnalyticsType::Facebook);
    EXPECT_TRUE(takers("dropped").empty());

    journal->calls.clear();
    // Awaiting counts as sharing allowed: the options return to their defaults and events flow
    // again. The AppsFlyer anonymizing call belongs to Disabled alone.
    hub().onShareAnalyticsDataValueSet(AnalyticsStatus::Awaiting);
    EXPECT_EQ(inhouse->options, InhouseTrackingOptions {});
    EXPECT_EQ(journal->calls, (std::vector<std::string> { "facebook.autoLog on", "facebook.advertiserId on", "firebase.collection on",
                                  "inhouse.setTrackingOptions", "inhouse.trackSessionEvents on" }));
    send("back", AnalyticsType::All);
    // Facebook is missing because AnalyticsType::All does not hold its bit; the dropped event
    // above had to add it.
    EXPECT_EQ(takers("back"), (std::vector<std::string> { "firebase", "appsflyer", "inhouse", "bytebrew" }));
}

TEST_F(BackendsTest, BringUpCallsEachSdkWithItsSettings)
{
    compose();
    // Logging, options and session tracking are set before init, and the expected list fixes that
    // order.
    EXPECT_EQ(journal->of("inhouse."), (std::vector<std::string> { "inhouse.setLogging on", "inhouse.setTrackingOptions",
                                           "inhouse.trackSessionEvents on", "inhouse.init https://collector.test/events desktop-key" }));
    EXPECT_EQ(journal->of("bytebrew."), std::vector<std::string> { "bytebrew.initialize" });
    EXPECT_EQ(journal->of("appsflyer."), (std::vector<std::string> { "appsflyer.initSdk dev-key id000000001", "appsflyer.startSdk" }));
    EXPECT_TRUE(log.contains("AppsFlyer.startSDK"));
    // The device id is a plain string in the container, so it is bound and resolved by a name as
    // well as by type.
    EXPECT_EQ(*container->resolve<std::string>(AppsflyerInstaller::APPSFLYER_ID), appsFlyer->deviceId);
}

TEST_F(BackendsTest, AttributionIsKeptAndGivenToConversionDataAFailureOrUnreadableAnswerKeepsNone)
{
    compose();
    auto manager = container->resolve<AppsFlyerManager>();
    auto conversion = container->resolve<ConversionData>();
    // The target is the object the SDK calls back, so the test plays the SDK's part here. The
    // source "restricted" comes out of ConversionData as "facebook ads".
    appsFlyer->target->onConversionDataSuccess("media_source=restricted");
    EXPECT_EQ(journal->of("appsflyer.AFLog"), std::vector<std::string> { "appsflyer.AFLog onConversionDataSuccess media_source=restricted" });
    EXPECT_EQ(conversion->mediaSource(), "facebook ads");
    EXPECT_EQ(manager->conversionDataDictionary().size(), 1u);

    appsFlyer->target->onConversionDataFail("timeout");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Appsflyer onConversionDataFail, error: timeout"));
    // A failure also clears the answer kept from the success before it, in the manager and in
    // ConversionData alike.
    EXPECT_TRUE(manager->conversionDataDictionary().empty());
    EXPECT_EQ(conversion->mediaSource(), "");

    // A readable answer goes in first, so the empty dictionary at the end shows that the
    // unreadable one removed it.
    appsFlyer->target->onConversionDataSuccess("media_source=organic");
    appsFlyer->target->onConversionDataSuccess("unreadable");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Appsflyer conversion data not read: not JSON"));
    EXPECT_TRUE(manager->conversionDataDictionary().empty());
}

TEST_F(BackendsTest, AdRevenueReachesTheSdkAsTextAndTheLoggerIsBoundForTheAdAdapter)
{
    compose();
    auto logger = container->resolve<IAdRevenueLogger>();
    ASSERT_TRUE(logger);
    // The logger is reached through its interface, as the ad adapter would do. The amount and the
    // integer parameter arrive as plain text, 0.0125 and 2.
    logger->logAdRevenue("AppLovin", 0.0125, "USD", { { "ad_unit_id", std::string("unit") }, { "count", std::int32_t { 2 } } });
    EXPECT_EQ(journal->of("appsflyer.logAdRevenue"), std::vector<std::string> { "appsflyer.logAdRevenue AppLovin 0.0125 USD {ad_unit_id=unit, count=2}" });
}

TEST_F(BackendsTest, ABackendGoneWithItsContainerNoLongerTakesEvents)
{
    compose();
    // Taken from the world and not through hub(), which resolves from the container and could not
    // be used after the reset.
    auto hubOfWorld = AdsAnalytics::instance(*world);
    EXPECT_EQ(hubOfWorld->managerCount(), 5u);
    container.reset();
    // All five backends leave the hub when their container is destroyed, while the hub lives on,
    // so a later event cannot reach a destroyed manager.
    EXPECT_EQ(hubOfWorld->managerCount(), 0u);
}

}
