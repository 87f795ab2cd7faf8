// The desktop notifier against a private session bus of its own (a dbus-daemon child with a minimal
// configuration), with a test connection playing the notification service: what the service receives, and
// why there is no notifier when the bus or the service is missing.
#include "sdk/DesktopNotifier.h"

#include "support/PrivateSessionBus.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testsupport::FakeNotificationService;
using testsupport::PrivateBus;

TEST(DesktopNotifier, TheServiceOnTheBusReceivesTitleAndText)
{
    // The bus is declared first so that it is destroyed last, after the service and the notifier
    // that were given its address.
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    FakeNotificationService service(bus.address());
    ASSERT_TRUE(service.owned());
    auto notifier = sdk::DesktopNotifier::connect("Coilix", bus.address());
    ASSERT_TRUE(notifier) << notifier.error();

    // The escapes are the four UTF-8 bytes of U+1F31F, so the text does not depend on how the
    // compiler reads the source file.
    const std::string title = "\xF0\x9F\x8C\x9F Daily Reward Ready! \xF0\x9F\x8C\x9F";
    ASSERT_TRUE((*notifier)->show(title, "Claim your daily reward now!"));
    auto call = service.nextNotify();
    ASSERT_TRUE(call) << "no Notify call reached the service";
    EXPECT_EQ(call->appName, "Coilix");
    EXPECT_EQ(call->title, title) << "emoji pass through as UTF-8";
    EXPECT_EQ(call->text, "Claim your daily reward now!");
    // In the desktop notification protocol an expiry of -1 leaves it to the service how long the
    // message stays up.
    EXPECT_EQ(call->timeout, -1);

    // A second message through the same notifier shows that the connection outlasts one call and
    // that nextNotify moves on to the newer call.
    ASSERT_TRUE((*notifier)->show("Second", "one more"));
    auto second = service.nextNotify();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Second");
}

TEST(DesktopNotifier, TextThatIsNotUtf8IsRefusedInsteadOfSent)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    FakeNotificationService service(bus.address());
    auto notifier = sdk::DesktopNotifier::connect("Coilix", bus.address());
    ASSERT_TRUE(notifier) << notifier.error();
    // The byte C3 opens a two-byte sequence and needs a byte from 80 to BF after it; "(" is 28, so
    // the title is malformed.
    auto shown = (*notifier)->show("bad \xC3(", "text");
    ASSERT_FALSE(shown);
    EXPECT_NE(shown.error().find("not UTF-8"), std::string::npos) << shown.error();
}

TEST(DesktopNotifier, WithoutTheServiceOrTheBusThereIsNoNotifierAndTheReasonIsGiven)
{
    // The bus runs but nobody owns the notification name on it, so the failure is about the
    // service and not about the connection.
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    auto noService = sdk::DesktopNotifier::connect("Coilix", bus.address());
    ASSERT_FALSE(noService);
    EXPECT_NE(noService.error().find("no desktop notification service"), std::string::npos) << noService.error();

    testsupport::ScratchDirectory nowhere;
    auto noBus = sdk::DesktopNotifier::connect("Coilix", "unix:path=" + (nowhere / "no-bus").string());
    ASSERT_FALSE(noBus);
    EXPECT_NE(noBus.error().find("cannot be reached"), std::string::npos) << noBus.error();

    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because unsetenv may invalidate the pointer that getenv returned.
    std::string kept = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    auto unset = sdk::DesktopNotifier::connect("Coilix");
    // The variable is put back before the assertions, since a failing ASSERT leaves the test at
    // once and later tests in this process would miss it.
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    ASSERT_FALSE(unset);
    EXPECT_NE(unset.error().find("DBUS_SESSION_BUS_ADDRESS"), std::string::npos) << unset.error();
}

}
