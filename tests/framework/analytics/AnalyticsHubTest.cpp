// The analytics hub and its backends: routing by mask, the queue before a backend's SDK is ready, the
// data-sharing switch, default parameters and the event log line.
#include "RecordingBackend.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/analytics/AnalyticsModel.h"
#include "framework/analytics/ConversionData.h"
#include "framework/composition/Container.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/storage/Storage.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include "rx/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace framework;
using analytics_fixture::RecordingBackend;

namespace {

// The tests drive a detached hub with recording backends, so mask routing, queueing, the sharing
// switch and logging are checked without real SDK adapters; only the installer test composes a
// World and a container. An event passes from the hub to the registered backends, and each one
// drops it, queues it or delivers it into its received list as text. A backend made as not ready
// holds its events until becomeReady(). Backends join the hub when enabled and leave it when
// disabled or destroyed, so a test must keep the returned pointer for as long as it wants
// deliveries.
struct AnalyticsHubTest : ::testing::Test {
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    // The model is built over the store declared above it, so that order must stay. The manual
    // clock keeps it independent of the real time.
    std::shared_ptr<AnalyticsModel> model = std::make_shared<AnalyticsModel>(std::make_shared<Storage>(store),
        std::make_shared<engine::ManualClock>());
    std::shared_ptr<AdsAnalytics> hub = AdsAnalytics::makeDetached();
    engine::CapturingLog log;

    // No World runs these objects, so the helper makes the lifecycle calls by hand: created()
    // first, then enable(), which registers the backend with the hub. The caller owns the result.
    std::unique_ptr<RecordingBackend> backend(AnalyticsType bit, bool ready = true)
    {
        auto made = std::make_unique<RecordingBackend>(hub, model, bit, ready);
        made->created();
        made->enable();
        return made;
    }

    std::vector<std::string> eventLines() const
    {
        std::vector<std::string> out;
        // Only event lines are kept, so warnings and other messages cannot disturb the exact
        // comparisons.
        for (const auto& line : log.lines()) {
            if (line.text.starts_with("[event_"))
                out.push_back(line.text);
        }
        return out;
    }
};

// The last argument of the hub's send is false, so default parameters stay out of the expected
// text. The assertion covers the hub's result only, which is ok even when no backend takes the
// event.
void send(AdsAnalytics& hub, const std::string& name, AnalyticsType mask, AnalyticsParameters parameters = {})
{
    ASSERT_TRUE(hub.send(name, parameters, mask, false).ok());
}

}

TEST_F(AnalyticsHubTest, EachBackendTakesOnlyMasksThatContainItsBit)
{
    struct Case {
        std::int32_t mask;
        // The positions must follow the order of the bits array below, since results are compared
        // by index.
        std::array<bool, 5> reaches; // Facebook, Firebase, Appsflyer, Inhouse, ByteBrew
    };
    // The masks are sums of single bits: 12 = 4 + 8 is Firebase with Appsflyer, 60 = 4 + 8 + 16 +
    // 32 lacks Facebook's 1, and 63 adds both that and the unowned 2.
    const Case cases[] = {
        { 60, { false, true, true, true, true } }, // All leaves Facebook out
        { 48, { false, false, false, true, true } }, // Default
        { 12, { false, true, true, false, false } },
        { 9, { true, false, false, false, false } }, // and Appsflyer, checked below
        { 1, { true, false, false, false, false } },
        { 2, { false, false, false, false, false } }, // a bit no backend owns
        { 0, { false, false, false, false, false } },
        { 63, { true, true, true, true, true } },
    };
    const AnalyticsType bits[] = { AnalyticsType::Facebook, AnalyticsType::Firebase, AnalyticsType::Appsflyer,
        AnalyticsType::Inhouse, AnalyticsType::ByteBrew };
    for (const Case& c : cases) {
        // The backends are made anew for each mask and leave the hub when the pass ends, so no
        // delivery from an earlier case is counted.
        std::vector<std::unique_ptr<RecordingBackend>> backends;
        for (AnalyticsType bit : bits)
            backends.push_back(backend(bit));
        send(*hub, "probe", static_cast<AnalyticsType>(c.mask));
        std::array<bool, 5> reached {};
        for (std::size_t i = 0; i < backends.size(); ++i)
            reached[i] = backends[i]->received == std::vector<std::string> { "probe ()" };
        std::array<bool, 5> expected = c.reaches;
        // 9 = 1 + 8, so Appsflyer, at index 2, takes the event along with Facebook.
        if (c.mask == 9)
            expected[2] = true;
        EXPECT_EQ(reached, expected) << "mask " << c.mask;
    }
}

TEST_F(AnalyticsHubTest, EverySentEventIsLoggedUnderItsBackendsBit)
{
    auto firebase = backend(AnalyticsType::Firebase);
    auto inhouse = backend(AnalyticsType::Inhouse);
    send(*hub, "game_complete_level", AnalyticsType::Firebase, { { "coins_earned", 50 }, { "attempts_count", 1 } });
    send(*hub, "session_start", AnalyticsType::Inhouse);
    // The values test the log text: fractions without padding, 2 to the power 40, which does not
    // fit in 32 bits, and null, which the log shows as an empty string.
    send(*hub, "mixed", AnalyticsType::Inhouse,
        { { "share", 0.25 }, { "speed", 1.5f }, { "big", std::int64_t { 1 } << 40 }, { "none", std::monostate {} }, { "who", std::string("x y") } });
    EXPECT_EQ(eventLines(), (std::vector<std::string> {
                                "[event_firebase] game_complete_level (\"coins_earned\": \"50\", \"attempts_count\": \"1\")",
                                "[event_inhouse] session_start ()",
                                "[event_inhouse] mixed (\"share\": \"0.25\", \"speed\": \"1.5\", \"big\": \"1099511627776\", \"none\": \"\", \"who\": \"x y\")",
                            }));
}

TEST_F(AnalyticsHubTest, EventsWaitUntilTheSdkIsReadyAndThenGoOutInArrivalOrder)
{
    // One backend waits and the other is ready, so the same sends show both paths side by side.
    auto firebase = backend(AnalyticsType::Firebase, false);
    auto bytebrew = backend(AnalyticsType::ByteBrew);
    send(*hub, "first", AnalyticsType::All);
    send(*hub, "second", AnalyticsType::Firebase);
    send(*hub, "third", AnalyticsType::Default);
    EXPECT_TRUE(firebase->received.empty());
    // Only two events wait: "third" goes out with Default, 48, which lacks Firebase's bit 4, so it
    // never enters this queue.
    EXPECT_EQ(firebase->awaitingAnalyticsEvents().size(), 2u);
    EXPECT_EQ(bytebrew->received, (std::vector<std::string> { "first ()", "third ()" }));

    // Becoming ready sends the queue at once; "fourth" then goes straight through and lands behind
    // the older events.
    firebase->becomeReady();
    send(*hub, "fourth", AnalyticsType::All);
    EXPECT_EQ(firebase->received, (std::vector<std::string> { "first ()", "second ()", "fourth ()" }));
    EXPECT_TRUE(firebase->awaitingAnalyticsEvents().empty());
    auto lines = eventLines();
    // An event that waited is logged once, not both when queued and when sent.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[event_firebase] second ()"), 1);
}

TEST_F(AnalyticsHubTest, DisabledSharingDropsWhatWaitsAndWhatComesUntilEnabledAgain)
{
    auto firebase = backend(AnalyticsType::Firebase, false);
    auto appsflyer = backend(AnalyticsType::Appsflyer);
    send(*hub, "before", AnalyticsType::All);
    // Turning sharing off empties the queue at once, while Appsflyer has already delivered
    // "before" and keeps it.
    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
    EXPECT_TRUE(firebase->awaitingAnalyticsEvents().empty());
    send(*hub, "while_off", AnalyticsType::All);
    // Nothing is left to flush: "before" was dropped by the switch and "while_off" was refused on
    // arrival instead of being queued.
    firebase->becomeReady();
    EXPECT_TRUE(firebase->received.empty());

    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Enabled);
    send(*hub, "after", AnalyticsType::All);
    // Enabling again does not bring back dropped events; only what is sent afterwards arrives.
    EXPECT_EQ(firebase->received, (std::vector<std::string> { "after ()" }));
    EXPECT_EQ(appsflyer->received, (std::vector<std::string> { "before ()", "after ()" }));
}

TEST_F(AnalyticsHubTest, AwaitingCountsAsEnabledAndFlushesWhenTheSdkIsReady)
{
    auto firebase = backend(AnalyticsType::Firebase, false);
    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Awaiting);
    send(*hub, "queued", AnalyticsType::Firebase);
    // Awaiting opens the sharing gate but does not replace readiness, so the event is queued.
    EXPECT_TRUE(firebase->received.empty());
    firebase->becomeReady();
    send(*hub, "direct", AnalyticsType::Firebase);
    EXPECT_EQ(firebase->received, (std::vector<std::string> { "queued ()", "direct ()" }));
    // Neither the flush nor a direct send changes the status; it remains Awaiting and is not
    // turned into Enabled.
    EXPECT_EQ(firebase->sendStatus(), AnalyticsStatus::Awaiting);
}

TEST_F(AnalyticsHubTest, ASwitchBackOnFlushesABackendThatIsAlreadyReady)
{
    auto firebase = backend(AnalyticsType::Firebase, false);
    send(*hub, "kept", AnalyticsType::Firebase);
    // The switch is called on the backend itself here, not through the hub. Moving to Awaiting
    // keeps the queue, unlike Disabled, which empties it.
    firebase->onShareAnalyticsDataValueSet(AnalyticsStatus::Awaiting);
    EXPECT_EQ(firebase->awaitingAnalyticsEvents().size(), 1u) << "not ready: nothing to flush yet";
    firebase->becomeReady();
    EXPECT_EQ(firebase->received, (std::vector<std::string> { "kept ()" }));
}

TEST_F(AnalyticsHubTest, ABackendRegisteringTakesTheHubsStatusAndLeavesWhenDisabledOrGone)
{
    // The status is set while no backend is registered, so the late one can have it only from the
    // hub at registration.
    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
    auto late = backend(AnalyticsType::Inhouse);
    EXPECT_EQ(late->sendStatus(), AnalyticsStatus::Disabled);
    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Enabled);

    // A disabled backend has left the hub, so "unheard" is neither delivered nor queued for its
    // return.
    late->disable();
    send(*hub, "unheard", AnalyticsType::Inhouse);
    EXPECT_TRUE(late->received.empty());
    late->enable();
    send(*hub, "heard", AnalyticsType::Inhouse);
    EXPECT_EQ(late->received, (std::vector<std::string> { "heard ()" }));

    // Leaving and joining again still counts as one registration, and destroying the backend
    // removes it without a call to disable().
    EXPECT_EQ(hub->managerCount(), 1u);
    late.reset();
    EXPECT_EQ(hub->managerCount(), 0u);
    // Sending with no backend registered must still succeed.
    send(*hub, "nobody", AnalyticsType::All);
}

TEST_F(AnalyticsHubTest, DefaultParametersAreAddedOnlyWhenAskedAndNeverReplaceTheSenders)
{
    auto inhouse = backend(AnalyticsType::Inhouse);
    // The filler takes the parameters by value and returns them with its addition. In the
    // delivered text, level=7 stands after the sender's own coins.
    hub->parametersFiller().push_back([](AnalyticsParameters parameters) {
        (void)parameters.add("level", 7);
        return parameters;
    });
    ASSERT_TRUE(hub->send("with", { { "coins", 3 } }, AnalyticsType::Inhouse, true).ok());
    ASSERT_TRUE(hub->send("without", { { "coins", 3 } }, AnalyticsType::Inhouse, false).ok());
    // A default with the same name as a sender's parameter makes the send fail with an error
    // naming that parameter; neither value is picked silently.
    auto clash = hub->send("clash", { { "level", 9 } }, AnalyticsType::Inhouse, true);
    ASSERT_FALSE(clash.ok());
    EXPECT_NE(clash.error().find("\"level\""), std::string::npos) << clash.error();
    IAnalytics& door = *hub;
    // Through the interface the same clash shows as a warning that names the event.
    door.customEvent("clash_again", { { "level", 9 } }, AnalyticsType::Inhouse, true);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines().back().text.find("clash_again"), std::string::npos) << log.lines().back().text;
    // Only two events arrived, so neither clashing one was delivered, not even with the sender's
    // value.
    EXPECT_EQ(inhouse->received, (std::vector<std::string> { "with (\"coins\": \"3\", \"level\": \"7\")", "without (\"coins\": \"3\")" }));
}

TEST_F(AnalyticsHubTest, AReadyMadeEventThroughTheInterfaceKeepsItsParametersInOrder)
{
    auto bytebrew = backend(AnalyticsType::ByteBrew);
    AnalyticsEvent made("level_start");
    made.parameters()["zeta"] = 1;
    made.parameters()["alpha"] = std::string("a");
    // Writing zeta again replaces its value but keeps its first position, so the text has zeta as
    // 2 ahead of alpha and is not sorted by name.
    made.parameters()["zeta"] = 2;
    IAnalytics& door = *hub;
    door.customEvent(made, AnalyticsType::Default, false);
    EXPECT_EQ(bytebrew->received, (std::vector<std::string> { "level_start (\"zeta\": \"2\", \"alpha\": \"a\")" }));
}

TEST_F(AnalyticsHubTest, TheDirectFormReachesTheSdkWithoutGateOrLog)
{
    auto facebook = backend(AnalyticsType::Facebook, false);
    // This overload has no mask and bypasses the queue: the event is received although the backend
    // is not ready, and no event line is written.
    facebook->customEvent("raw", AnalyticsParameters { { "a", 1 } });
    EXPECT_EQ(facebook->received, (std::vector<std::string> { "raw (\"a\": \"1\")" }));
    EXPECT_TRUE(eventLines().empty());
}

TEST(AdsInstallerTest, InjectionAndInstanceGiveTheSameHub)
{
    engine::World world;
    // The container is declared after the World it borrows from, so it is destroyed first.
    Container container(&world);
    container.bind<engine::World>().fromInstance(borrowed(world));
    container.bind<engine::KeyValueStore>().fromInstance(borrowed(world.store()));
    container.bind<rx::MainLoop>().fromInstance(borrowed(rx::MainLoop::of(world)));
    CoreInstaller {}.installBindings(container);
    AdsInstaller {}.installBindings(container);
    ASSERT_TRUE(container.start().ok());
    EXPECT_EQ(container.resolve<AdsAnalytics>(), AdsAnalytics::instance(world));
    EXPECT_EQ(container.resolve<IAnalytics>().get(), AdsAnalytics::instance(world).get());
    // The hub is one per World, not one per process, so a second World must have a different one.
    engine::World other;
    EXPECT_NE(AdsAnalytics::instance(other), AdsAnalytics::instance(world));
    // Resolving twice must give the same object, which shows that the model and the conversion
    // data are shared and not made per request.
    EXPECT_EQ(container.resolve<AnalyticsModel>(), container.resolve<AnalyticsModel>());
    EXPECT_EQ(container.resolve<ConversionData>(), container.resolve<ConversionData>());
}

TEST_F(AnalyticsHubTest, RecentEventsNameTheirMaskAndTheBackendsThatTookThem)
{
    auto firebase = backend(AnalyticsType::Firebase, false);
    auto inhouse = backend(AnalyticsType::Inhouse);
    auto facebook = backend(AnalyticsType::Facebook);
    // All is 60, so Facebook is left out although it is registered and ready. Firebase is listed
    // as waiting because the event is only queued there.
    send(*hub, "game_start_level", AnalyticsType::All);
    send(*hub, "nobody", static_cast<AnalyticsType>(2));
    hub->onShareAnalyticsDataValueSet(AnalyticsStatus::Disabled);
    send(*hub, "dropped", AnalyticsType::All);
    // Events that nobody took are recorded too, so all three sends are present with the oldest
    // first.
    ASSERT_EQ(hub->recentEvents().size(), 3u);
    EXPECT_EQ(hub->recentEvents()[0].backends, (std::vector<std::string> { "firebase (waiting)", "inhouse" }));
    EXPECT_EQ(toString(hub->recentEvents()[0].mask), "All");
    EXPECT_TRUE(hub->recentEvents()[1].backends.empty());
    EXPECT_TRUE(hub->recentEvents()[2].backends.empty()) << "sharing is off: nobody took it";
    // Twenty more sends make 23 in total. The list must stop at kRecentEvents, so this check needs
    // that limit to be no higher than 23.
    for (int i = 0; i < 20; ++i)
        send(*hub, "more", AnalyticsType::Inhouse);
    EXPECT_EQ(hub->recentEvents().size(), AdsAnalytics::kRecentEvents);
}
