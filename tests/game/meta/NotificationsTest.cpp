// Local notifications from the shipped scenes, on a schedule kept in a file as the program keeps it: start-up
// set-up by API level, the lives message on focus loss once per episode (in play, not on the first screen),
// the one-time messages on quit, fire times and large icons, and a due notification in the banner.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/meta/NewNotification.h"

#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::TimeSpan;
using Options = sdk::LocalNotifications::Options;

const char* const livesBack = "\u2764\uFE0F You got free hearts! \u2764\uFE0F";
const char* const dailyReminder = "\U0001F31F Daily Reward Ready! \U0001F31F";
const char* const freeHearts = "\u2764\uFE0F Free Invisible Heart for 10 minutes! \u2764\uFE0F";

// One game object serves a whole test. Its store and its notification file outlast close(), so a
// test can quit and start again, and a loop over cases has to clear both by hand.
class NotificationsTest : public ::testing::Test {
protected:
    // A player at level 8 with `hearts`, starting in `scene` on a schedule answered with `options`.
    void open(const char* scene, Options options = {}, int hearts = 5)
    {
        // Set before the scene opens, because start-up itself asks for the permission and
        // registers the channels.
        game.keepNotifications(options);
        game.prepareAtLevel(8);
        game.prepare([hearts](engine::KeyValueStore& store) {
            store.setInt("Hearts", hearts);
            // The one-time introductions of this level are behind this player.
            store.setInt("EventPopUpShowed", 1);
        });
        game.open(scene);
    }
    // Counts by title alone, whatever the channel and whether or not the notification was already
    // shown.
    int scheduled(std::string_view title)
    {
        int count = 0;
        for (const auto& n : game.notifications().scheduled())
            count += n.title == title;
        return count;
    }
    // The first entry matching both title and channel, or nullptr if there is none.
    const sdk::ScheduledNotification* find(std::string_view title, std::string_view channel)
    {
        for (const auto& n : game.notifications().scheduled())
            if (n.title == title && n.channel == channel)
                return &n;
        return nullptr;
    }
    // The object must be on view and carry a UiText; nothing here checks for null, so assert that
    // it is shown first.
    std::string text(const char* name) { return game.find(name)->getComponent<engine::UiText>()->text; }

    testsupport::ShippedGame game;
};

TEST_F(NotificationsTest, StartUpAsksForThePermissionFromApi33AndRegistersBothChannels)
{
    struct Case {
        int api;
        bool skipLogged;
        bool asked;
    };
    for (const Case& c : { Case { 32, true, false }, Case { 33, false, true } }) {
        SCOPED_TRACE(c.api);
        game.close();
        // The schedule file would carry the first case's state into the second. It is removed only
        // after close(), and on the first pass a missing file is no error.
        std::filesystem::remove(game.notificationsFile());
        game.log.clear();
        open(content::kMainMenuScene, { true, c.api });
        EXPECT_EQ(game.log.contains("Skipping POST_NOTIFICATIONS permission request: Android version is below 13."), c.skipLogged);
        // Both cases would grant the permission if asked. At API 32 it still reads false because
        // the request is skipped; at 33 it is asked for and granted.
        EXPECT_EQ(game.notifications().hasPermission(), c.asked);
        ASSERT_NE(game.notifications().channel("default_channel"), nullptr);
        EXPECT_EQ(game.notifications().channel("default_channel")->description, "Notifications");
        ASSERT_NE(game.notifications().channel("channel_id"), nullptr);
        EXPECT_EQ(game.notifications().channel("channel_id")->importance, sdk::Importance::High);
    }
}

TEST_F(NotificationsTest, LosingFocusInPlayWithLivesMissingSendsFullLivesOncePerEpisode)
{
    struct Case {
        const char* scene;
        int sent; // the menu is the first screen: its focus changes send nothing
    };
    for (const Case& c : { Case { content::kMainMenuScene, 0 }, Case { content::kMainGamePlayScene, 1 } }) {
        SCOPED_TRACE(c.scene);
        game.close();
        std::filesystem::remove(game.notificationsFile());
        game.log.clear();
        // The store survives from case to case, so the marks of an episode already reported are
        // deleted before each start.
        game.prepare([](engine::KeyValueStore& store) {
            store.deleteKey("HeartsRestored");
            store.deleteKey("EnabledFreeHeartsComing");
            store.setInt("HeartsRecovery", 1);
        });
        open(c.scene, {}, 3);
        // Focus is lost twice with one return between. In play the count must still be 1, not 2,
        // since the second loss belongs to the same episode.
        game.world().setApplicationFocused(false);
        game.world().setApplicationFocused(true);
        game.world().setApplicationFocused(false);
        game.step();
        EXPECT_EQ(scheduled("Full Lives"), c.sent);
        EXPECT_EQ(game.log.count("Notification sent for restored lives!"), static_cast<std::size_t>(c.sent));
        EXPECT_EQ(game.store().getInt("HeartsRestored"), c.sent);
        EXPECT_EQ(game.store().getInt("EnabledFreeHeartsComing"), c.sent) << "the refill countdown did not start";
        if (const auto* n = find("Full Lives", "default_channel")) {
            EXPECT_EQ(n->text, "Your lives are now restored!");
            EXPECT_EQ(n->largeIcon, "heartl");
            // Exact equality works because the manual clock stands still while frames are stepped.
            EXPECT_EQ(n->fireTime, game.clock().utcNow().addHours(2));
        }
    }
}

TEST_F(NotificationsTest, TheRefillTheLivesMessagePromisesComesTwoHoursLater)
{
    open(content::kMainGamePlayScene, {}, 3);
    game.world().setApplicationFocused(false);
    game.world().setApplicationFocused(true);
    game.close();
    // One second past the two hours, so the refill is already due when the menu opens.
    game.clock().advance(TimeSpan::fromHours(2) + TimeSpan::fromSeconds(1));
    game.open(content::kMainMenuScene);
    game.stepSeconds(1.5);
    // The player left with 3 hearts, so the refill fills up to 5 rather than adding one.
    EXPECT_EQ(game.store().getInt("Hearts"), 5);
    EXPECT_EQ(game.store().getInt("HeartsRestored"), 0) << "the next episode sends the message again";
}

TEST_F(NotificationsTest, OneTimeMessagesAreScheduledOnceAcrossQuits)
{
    open(content::kMainMenuScene, {}, 2);
    EXPECT_EQ(scheduled(livesBack), 1) << "the start-up lives message";
    // Two restarts mean two quits and two further starts, each a chance to schedule a message
    // again.
    game.restart();
    game.restart();
    EXPECT_EQ(scheduled(livesBack), 1);
    EXPECT_EQ(scheduled(freeHearts), 1);
    const auto* daily = find(dailyReminder, "channel_id");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->largeIcon.empty());
    // 86400 seconds are 24 hours, counted from a clock that the restarts did not move.
    EXPECT_EQ(daily->fireTime, game.clock().utcNow().addSeconds(86400));
    // Counted by hand because scheduled() would also include the same title on another channel.
    int dailies = 0;
    for (const auto& n : game.notifications().scheduled())
        dailies += n.title == dailyReminder && n.channel == "channel_id";
    EXPECT_EQ(dailies, 1);
    for (const char* key : { "YourHeartsRecoveredNotificationSent", "YourDailyRewardNotificationSent", "Free10MinHeartsNotificationSent" })
        EXPECT_EQ(game.store().getInt(key), 1) << key;
}

TEST_F(NotificationsTest, ARefusedPermissionSchedulesNothingAndKeepsTheOneTimeKeysFree)
{
    // API 34 is above the limit of 33, so the permission is asked for and the answer is no.
    open(content::kMainMenuScene, { false, 34 }, 2);
    game.close();
    EXPECT_TRUE(game.notifications().scheduled().empty());
    game.prepare([](engine::KeyValueStore& store) {
        // hasKey() rather than getInt(): a key written as 0 would fail too. With the keys absent,
        // a later start with permission can still send each message.
        for (const char* key : { "YourHeartsRecoveredNotificationSent", "YourDailyRewardNotificationSent", "Free10MinHeartsNotificationSent" })
            EXPECT_FALSE(store.hasKey(key)) << key;
    });
}

TEST_F(NotificationsTest, LargeIconsFollowTheHourCount)
{
    struct Case {
        int hours;
        const char* icon;
    };
    // The icon does not follow a threshold: 24 gives "rewardl" although 2 below it and 72 above it
    // both give "heartl", and 5 gives an empty name.
    for (const Case& c : { Case { 2, "heartl" }, Case { 72, "heartl" }, Case { 24, "rewardl" }, Case { 5, "" } })
        EXPECT_EQ(NewNotification::largeIconFor(c.hours), c.icon) << c.hours;
}

TEST_F(NotificationsTest, ADueReminderShowsInTheBannerOverThePopUpsAndOnlyTheFirstScreenDropsShownOnes)
{
    open(content::kMainMenuScene);
    game.closeMenuPopUps();
    game.tap("DailyRewardButton");
    game.tap("ClaimButton");
    game.tap("CloseClaimPanel");
    game.tap("CloseDailyReward");
    // Moving the clock makes the reminder due; the frames stepped next let the running game notice
    // it.
    game.clock().advance(TimeSpan::fromHours(24));
    game.stepSeconds(1.2);
    ASSERT_TRUE(game.shown("NotificationBanner"));
    EXPECT_EQ(text("NotificationTitle"), dailyReminder);
    EXPECT_EQ(text("NotificationText"), "Claim your daily reward now!");
    ASSERT_TRUE(game.shown("DailyRewardPopUp")) << "the reward of the new day is announced at the same time";
    // The tap must reach the banner while the pop-up is open, and must not close the pop-up as
    // well.
    game.tap("NotificationBanner");
    EXPECT_FALSE(game.shown("NotificationBanner")) << "read and closed over the pop-up";
    EXPECT_TRUE(game.shown("DailyRewardPopUp"));

    // The first gift's reminder, three days after the first visit, goes by itself.
    game.clock().advance(TimeSpan::fromHours(48));
    // The two jumps add up to 24 + 48 = 72 hours.
    game.stepSeconds(1.2);
    ASSERT_TRUE(game.shown("NotificationBanner"));
    EXPECT_EQ(text("NotificationTitle"), "\U0001F31F Get 10 Free Minutes of Hearts! \U0001F31F");
    // Nothing is tapped this time: the banner has to close by itself within these frames.
    game.stepSeconds(4.2);
    EXPECT_FALSE(game.shown("NotificationBanner"));

    // Reads the schedule afresh at each call, so it can be compared across the starts below.
    auto shownKept = [&] {
        int kept = 0;
        for (const auto& n : game.notifications().scheduled())
            kept += n.shown;
        return kept;
    };
    game.close();
    // The level has to come before the menu: both banners seen above are still kept here, and the
    // menu start then drops them.
    game.open(content::kMainGamePlayScene);
    EXPECT_EQ(shownKept(), 2) << "a level is no first screen";
    game.close();
    game.open(content::kMainMenuScene);
    EXPECT_EQ(shownKept(), 0) << "a shown notification was kept by the first screen";
    // Shows that the first screen removes only the shown entries instead of emptying the schedule.
    EXPECT_GT(game.notifications().scheduled().size(), 0u) << "those still to come stay";
}

}
