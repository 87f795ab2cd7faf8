// A notification that falls due while the game runs reaches the desktop's notification service as well as
// the in-game banner, on a private session bus.
#include "app/Game.h"
#include "app/PlayerStore.h"

#include "support/PrivateSessionBus.h"
#include "support/ScratchDirectory.h"

#include "game/meta/NotificationCenter.h"

#include "engine/HeadlessRunner.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// Sends one notification through a running game and checks that it arrives both at a fake desktop
// service and in the in-game banner. The bus and the service come up first, because the notifier
// connects to that bus and is then handed to the game in its setup. The manual clock decides when
// the notification is due, so the test looks once before that time and once after it.
TEST(DesktopNotifications, ADueNotificationShowsOnTheDesktopAndInTheGame)
{
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    testsupport::FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.owned());
    auto notifier = sdk::DesktopNotifier::connect("Coilix", bus.address());
    ASSERT_TRUE(notifier) << notifier.error();

    testsupport::ScratchDirectory saves;
    auto opened = app::openPlayerStore({ saves.path(), false });
    ASSERT_TRUE(opened) << opened.error();
    auto clock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
    app::GameSetup setup;
    setup.store = opened->store;
    setup.gameData = COILIX_DATA_DIR;
    setup.baseClock = clock;
    setup.notifications = std::make_shared<sdk::LocalNotifications>(sdk::LocalNotifications::Options {});
    setup.desktopNotifier = std::move(*notifier);
    // Keeps a shared pointer to the notifications, because setup is moved into the game on the
    // next line.
    auto notifications = setup.notifications;
    app::Game game(std::move(setup));
    engine::HeadlessRunner runner(game.world());
    runner.step(120);

    notifications->registerChannel({ "test_channel", "Test", "", sdk::Importance::Default });
    ASSERT_TRUE(notifications->requestPermission());
    // Due ten minutes ahead on the manual clock, so the two seconds stepped next must show no
    // banner.
    auto sent = notifications->send("test_channel", "Hearts are full", "Come back and play", clock->utcNow().addMinutes(10));
    ASSERT_TRUE(sent) << sent.error();
    runner.stepSeconds(2);
    EXPECT_FALSE(game.world().find("NotificationBanner")) << "not due yet";
    // Eleven minutes pass the due time of ten; the frames stepped afterwards let the game notice.
    clock->advance(engine::TimeSpan::fromMinutes(11));
    runner.stepSeconds(2);

    auto call = service.nextNotify();
    ASSERT_TRUE(call) << "the desktop service was not called";
    EXPECT_EQ(call->appName, "Coilix");
    EXPECT_EQ(call->title, "Hearts are full");
    EXPECT_EQ(call->text, "Come back and play");
    EXPECT_TRUE(game.world().find("NotificationBanner")) << "the in-game banner shows it too";
    EXPECT_TRUE(game.shutdown());
}

}
