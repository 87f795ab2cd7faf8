// Local notifications from the game: start-up set-up by API level, the lives message on focus loss once per
// episode, the one-time messages on quit, fire times and large icons, and a due notification on screen.
#include "MetaWorld.h"

#include "game/lives/HeartManager.h"
#include "game/meta/CallNotification.h"
#include "game/meta/MobileNotifications.h"
#include "game/meta/NewNotification.h"
#include "game/meta/NotificationBanner.h"
#include "game/meta/NotificationCenter.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

namespace {

using engine::TimeSpan;
using Options = sdk::LocalNotifications::Options;

const char* const livesBack = "\u2764\uFE0F You got free hearts! \u2764\uFE0F";
const char* const dailyOnce = "\U0001F31F Daily Reward Ready! \U0001F31F";
const char* const freeHearts = "\u2764\uFE0F Free Invisible Heart for 10 minutes! \u2764\uFE0F";

// The service and the scene are rebuilt by each open(), while the JSON file, the store and the
// clock outlast them. What one run scheduled therefore reaches the next run through the file, and
// the Refs below point into the world built last.
class NotificationsTest : public ::testing::Test {
protected:
    void open(Options options = {}, bool firstScreen = false)
    {
        // The options are captured by value because MetaWorld keeps the builder and runs it again
        // on reopen(), after open()'s arguments are gone.
        meta.open([this, options, firstScreen](engine::World& w) {
            // A new service on the same file stands for a new start of the game: notifications of
            // the earlier run are read back, not carried over in memory.
            service = std::make_shared<sdk::LocalNotifications>(options, file);
            NotificationCenter::install(w, service);
            auto& object = w.createObject("Notifications");
            auto& send = object.addComponent<NewNotification>();
            call = object.addComponent<CallNotification>();
            call->newNotification = send;
            call->isFirstScreen = firstScreen;
            auto& manager = object.addComponent<HeartManager>();
            call->heartManager = manager;
            mobile = object.addComponent<MobileNotifications>();
            mobile->heartManager = manager;
            auto& bannerObject = w.createObject("NotificationBanner");
            // Starts hidden, so an active banner object later means that a notification raised it.
            // The component that drives it sits on a separate object, "Banners".
            bannerObject.setActive(false);
            banner = w.createObject("Banners").addComponent<NotificationBanner>();
            banner->banner = bannerObject;
            banner->title = w.createObject("Title", bannerObject).addComponent<engine::UiText>();
            banner->text = w.createObject("Text", bannerObject).addComponent<engine::UiText>();
        });
    }
    // Counts entries with this exact title, so a message scheduled twice gives 2 where a plain
    // lookup would hide the duplicate.
    int scheduled(std::string_view title) const
    {
        int count = 0;
        for (const auto& n : service->scheduled())
            count += n.title == title;
        return count;
    }
    // Gives the first match, or null when there is none, so tests assert on it before reading. It
    // points at the entry itself, not at a copy, and must not be kept across an open(), which
    // replaces the service.
    const sdk::ScheduledNotification* find(std::string_view title) const
    {
        for (const auto& n : service->scheduled())
            if (n.title == title)
                return &n;
        return nullptr;
    }

    // Declared ahead of file, which is built from it, and ahead of meta: members are destroyed in
    // reverse, so the directory still exists when meta's destructor shuts the world down.
    testsupport::ScratchDirectory dir;
    std::filesystem::path file = dir.path() / "notifications.json";
    MetaWorld meta;
    std::shared_ptr<sdk::LocalNotifications> service;
    engine::Ref<CallNotification> call;
    engine::Ref<MobileNotifications> mobile;
    engine::Ref<NotificationBanner> banner;
};

TEST_F(NotificationsTest, StartUpAsksForThePermissionFromApi33AndRegistersBothChannels)
{
    struct Case {
        int api;
        bool skipLogged;
        bool asked;
    };
    // API 33 is Android 13, the first with a runtime permission for notifications; 32 and 33 are
    // the two sides of that limit.
    for (const Case& c : { Case { 32, true, false }, Case { 33, false, true } }) {
        SCOPED_TRACE(c.api);
        // Closing comes first so that the quit of the previous case can't write to the file or the
        // log after they are cleared. On the first pass there is no world and it does nothing.
        meta.close();
        std::filesystem::remove(file);
        meta.log.clear();
        // The first option makes the permission request succeed when it is made, so at 32 the
        // missing permission shows that nothing was asked.
        open({ true, c.api });
        EXPECT_EQ(meta.log.contains("Skipping POST_NOTIFICATIONS permission request: Android version is below 13."), c.skipLogged);
        EXPECT_EQ(service->hasPermission(), c.asked);
        ASSERT_NE(service->channel("default_channel"), nullptr);
        EXPECT_EQ(service->channel("default_channel")->description, "Notifications");
        ASSERT_NE(service->channel("channel_id"), nullptr);
        EXPECT_EQ(service->channel("channel_id")->importance, sdk::Importance::High);
    }
}

TEST_F(NotificationsTest, LosingFocusWithLivesMissingSendsFullLivesOncePerEpisode)
{
    meta.store->setInt("Hearts", 3);
    meta.store->setInt("HeartsRecovery", 1);
    open();
    // Two losses with a return between them belong to one episode, so the second must not add a
    // message.
    meta.world->setApplicationFocused(false);
    meta.world->setApplicationFocused(true);
    meta.world->setApplicationFocused(false);
    EXPECT_EQ(scheduled("Full Lives"), 1);
    const auto* n = find("Full Lives");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, "Your lives are now restored!");
    EXPECT_EQ(n->largeIcon, "heartl");
    // Exact equality works because no frame runs between the focus loss and this check.
    EXPECT_EQ(n->fireTime, meta.clock->utcNow().addHours(2));
    EXPECT_EQ(meta.store->getInt("HeartsRestored"), 1);
    EXPECT_EQ(meta.store->getInt("EnabledFreeHeartsComing"), 1) << "the refill countdown did not start";
    EXPECT_EQ(meta.log.count("Notification sent for restored lives!"), 1u);
}

TEST_F(NotificationsTest, OneTimeMessagesAreScheduledOnceAcrossQuits)
{
    // A low stored heart count makes the start-up message due in the first open(); the two quits
    // that follow give the other messages two chances to be doubled.
    meta.store->setInt("Hearts", 2);
    open();
    EXPECT_EQ(scheduled(livesBack), 1) << "the start-up lives message";
    meta.close();
    open();
    meta.close();
    open();
    // Read after the third start, so the counts cover what all three runs left in the file.
    EXPECT_EQ(scheduled(livesBack), 1);
    EXPECT_EQ(scheduled(dailyOnce), 1);
    EXPECT_EQ(scheduled(freeHearts), 1);
    const auto* daily = find(dailyOnce);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->channel, "channel_id");
    EXPECT_TRUE(daily->largeIcon.empty());
    for (const char* key : { "YourHeartsRecoveredNotificationSent", "YourDailyRewardNotificationSent", "Free10MinHeartsNotificationSent" })
        EXPECT_EQ(meta.store->getInt(key), 1) << key;
}

TEST_F(NotificationsTest, ARefusedPermissionSchedulesNothingAndKeepsTheOneTimeKeysFree)
{
    meta.store->setInt("Hearts", 2);
    // The first option refuses the request, at an API level where the permission is needed.
    open({ false, 34 });
    meta.close();
    // The fixture's own pointer keeps the service readable after its world is closed.
    EXPECT_TRUE(service->scheduled().empty());
    // The key stays unset because nothing was sent; a later run with the permission can still send
    // the message.
    EXPECT_FALSE(meta.store->hasKey("YourDailyRewardNotificationSent"));
}

TEST_F(NotificationsTest, LargeIconsFollowTheHourCount)
{
    struct Case {
        int hours;
        const char* icon;
    };
    // The delay in hours picks the icon: 2 and 72 give the heart, 24 the reward, and an hour count
    // outside these, such as 5, gives an empty name.
    for (const Case& c : { Case { 2, "heartl" }, Case { 72, "heartl" }, Case { 24, "rewardl" }, Case { 5, "" } })
        EXPECT_EQ(NewNotification::largeIconFor(c.hours), c.icon) << c.hours;
}

TEST_F(NotificationsTest, FirstScreenDropsShownNotificationsAndADueOneShowsInTheBanner)
{
    open();
    call->DailyReward();
    // The device clock and the frame time are separate: this makes the notification due, and the
    // frames after it give the banner time to notice.
    meta.clock->advance(TimeSpan::fromHours(24));
    meta.stepSeconds(1.2);
    EXPECT_TRUE(banner->banner->activeSelf());
    EXPECT_EQ(banner->title->text, dailyOnce);
    EXPECT_EQ(banner->text->text, "Claim your daily reward now!");
    // The banner takes itself down; by now at most 5.4 s of frames have passed since the
    // notification fell due.
    meta.stepSeconds(4.2);
    EXPECT_FALSE(banner->banner->activeSelf());
    meta.close();
    // The last argument marks this start as the first screen, which clears entries already shown;
    // entries still waiting may remain in the list.
    open({}, true);
    for (const auto& n : service->scheduled())
        EXPECT_FALSE(n.shown) << "a shown notification was kept by the first screen: " << n.title;
}

}
