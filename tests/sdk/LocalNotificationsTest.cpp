// The notification stand-in: channels and sending rules, what falls due, cancelling what was shown, the
// schedule kept in its file across restarts (written whole), and the file's reader refusing what it cannot read.
#include "sdk/LocalNotifications.h"
#include "sdk/NotificationScheduleFile.h"

#include "support/ScratchDirectory.h"

#include "engine/DateText.h"
#include "engine/Log.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using sdk::LocalNotifications;

// Builds a UTC time on one fixed day, so the tests differ only in hours and minutes. The result of
// fromParts is dereferenced without a check, so callers must pass an hour and minute that exist.
engine::DateTime at(int hour, int minute = 0)
{
    return *engine::DateTime::fromParts({ 2026, 12, 24, hour, minute, 0 }, engine::DateTimeKind::Utc);
}

const sdk::NotificationChannel defaultChannel { "default_channel", "Default Channel", "Notifications", sdk::Importance::Default };

TEST(LocalNotificationsTest, SendingNeedsARegisteredChannelAndFromApi33ThePermission)
{
    struct Case {
        const char* name;
        // The two values are whether permission is granted and the Android API level.
        LocalNotifications::Options options;
        bool registered;
        const char* error; // empty: scheduled
    };
    // The two refused rows differ only in the level, 33 against 32, which pins the exact level
    // from which the permission counts.
    const Case cases[] = {
        { "granted", { true, 33 }, true, "" },
        { "refused on 33", { false, 33 }, true, "notifications are not permitted" },
        { "refused below 33 needs none", { false, 32 }, true, "" },
        { "unknown channel", { true, 33 }, false, "notification channel \"default_channel\" is not registered" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case and no file, so no channel or notification carries over from
        // the case before.
        LocalNotifications service(c.options);
        if (c.registered)
            service.registerChannel(defaultChannel);
        auto sent = service.send("default_channel", "Full Lives", "Your lives are now restored!", at(10));
        if (*c.error) {
            ASSERT_FALSE(sent);
            EXPECT_EQ(sent.error(), c.error);
            // A refused send must leave no trace in the schedule, not even an entry without a
            // channel.
            EXPECT_TRUE(service.scheduled().empty());
        } else {
            ASSERT_TRUE(sent) << sent.error();
            EXPECT_EQ(service.scheduled().size(), 1u);
        }
    }
}

TEST(LocalNotificationsTest, DueNotificationsAreTakenOnceInFireOrderAndCancelAllDropsOnlyShownOnes)
{
    LocalNotifications service({});
    service.registerChannel(defaultChannel);
    (void)service.send("default_channel", "late", "", at(12));
    (void)service.send("default_channel", "early", "", at(9));
    (void)service.send("default_channel", "tomorrow", "", at(23, 59));
    // One minute before the earliest fire time nothing is due yet.
    EXPECT_TRUE(service.takeDue(at(8, 59)).empty());
    // A fire time equal to the time asked for counts as due: "late" is set for exactly 12:00 and
    // is taken. It was sent first but comes second, since the order is that of the fire times 9:00
    // and 12:00, not that of the sends.
    auto due = service.takeDue(at(12));
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].title, "early");
    EXPECT_EQ(due[1].title, "late");
    EXPECT_TRUE(service.takeDue(at(12, 30)).empty()) << "shown twice";
    // The two entries taken above still stand in the schedule, marked as shown, until this call
    // removes them. "tomorrow" at 23:59 was not taken and so must stay.
    service.cancelAllDisplayed();
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].title, "tomorrow");
}

TEST(LocalNotificationsTest, ScheduleSurvivesARestartInItsFile)
{
    testsupport::ScratchDirectory dir;
    auto file = dir.path() / "notifications.json";
    {
        // The inner scope ends this service before the second one opens the same file, which is
        // what makes it a restart.
        LocalNotifications service({}, file);
        service.registerChannel(defaultChannel);
        EXPECT_TRUE(service.requestPermission());
        (void)service.send("default_channel", "\U0001F31F Daily Reward Ready! \U0001F31F", "Claim your daily reward now!", at(10), "rewardl");
        (void)service.send("default_channel", "shown", "", at(9));
        (void)service.takeDue(at(9, 30));
    }
    // A temporary file left beside the schedule would mean that the last write was not carried
    // through to the real name.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "notifications.json.tmp"));
    LocalNotifications again({}, file);
    EXPECT_TRUE(again.hasPermission());
    ASSERT_EQ(again.channels().size(), 1u);
    EXPECT_EQ(again.channels()[0].description, "Notifications");
    // The entry already shown is kept too, and the list stays in the order of sending: index 0 is
    // the one for 10:00, index 1 the one for 9:00 that was taken at 9:30.
    ASSERT_EQ(again.scheduled().size(), 2u);
    EXPECT_EQ(again.scheduled()[0].title, "\U0001F31F Daily Reward Ready! \U0001F31F");
    EXPECT_EQ(again.scheduled()[0].largeIcon, "rewardl");
    EXPECT_EQ(again.scheduled()[0].fireTime, at(10));
    EXPECT_TRUE(again.scheduled()[1].shown);
    // The channel is not registered again here; the send works because the channels came back from
    // the file.
    auto next = again.send("default_channel", "third", "", at(11));
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, 3) << "ids are not reused after a restart";
}

TEST(LocalNotificationsTest, UnreadableFileIsMovedAsideAndTheScheduleStartsEmpty)
{
    testsupport::ScratchDirectory dir;
    auto file = dir.path() / "notifications.json";
    // The text breaks off inside the first entry. The stream is a temporary, so it is closed and
    // its bytes are on disk when this statement ends, before the service opens the file.
    std::ofstream(file) << "{ \"version\": 1, \"next_id\": 2, \"channels\": [], \"scheduled\": [ { \"id\": 1";
    // Made before the service, so that a warning given while the file is loaded is caught.
    engine::CapturingLog log;
    LocalNotifications service({}, file);
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.json.unreadable"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST(LocalNotificationsTest, ReaderNamesTheFieldItRefuses)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The version is judged before the other fields: the second text lacks next_id and both lists,
    // yet the error speaks of the version alone. An id of 5 with next_id 2 is refused because
    // later sends would count up to a number already in use.
    const Case cases[] = {
        { "[]", "the schedule is not a JSON object" },
        { "{\"version\":2}", "version is not 1" },
        { "{\"version\":1,\"next_id\":0,\"channels\":[],\"scheduled\":[]}", "next_id is not a whole number from 1" },
        { "{\"version\":1,\"next_id\":2,\"channels\":{},\"scheduled\":[]}", "channels is not a list" },
        { "{\"version\":1,\"next_id\":2,\"channels\":[{\"id\":\"a\",\"name\":\"A\",\"description\":\"\",\"importance\":\"max\"}],\"scheduled\":[]}",
            "channels[0].importance is \"max\", not \"default\" or \"high\"" },
        { "{\"version\":1,\"next_id\":2,\"channels\":[],\"scheduled\":[{\"id\":1,\"channel\":\"a\",\"title\":\"t\",\"text\":\"x\",\"fire_utc\":\"soon\"}]}",
            "scheduled[0].fire_utc: \"soon\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "{\"version\":1,\"next_id\":2,\"channels\":[],\"scheduled\":[{\"id\":1,\"channel\":\"a\",\"title\":\"t\",\"text\":\"x\",\"fire_utc\":\"2026-02-30 10:00:00\"}]}",
            "scheduled[0].fire_utc: \"2026-02-30 10:00:00\" is not a date: day 30 (2026-02 has 28 days)" },
        { "{\"version\":1,\"next_id\":2,\"channels\":[],\"scheduled\":[{\"id\":5,\"channel\":\"a\",\"title\":\"t\",\"text\":\"x\",\"fire_utc\":\"2026-12-24 10:00:00\"}]}",
            "scheduled[0].id is not below next_id" },
        { "{\"version\":1,\"next_id\":2,\"channels\":[],\"scheduled\":[{\"id\":1,\"channel\":\"a\",\"text\":\"x\",\"fire_utc\":\"2026-12-24 10:00:00\"}]}",
            "scheduled[0].title is missing" },
    };
    for (const Case& c : cases) {
        auto parsed = sdk::parseSchedule(c.text);
        ASSERT_FALSE(parsed) << c.text;
        // The whole message is compared, including the path with its index, so a change of wording
        // in the reader has to be made here as well.
        EXPECT_EQ(parsed.error(), c.error);
    }
}

}
