// LocalNotifications: the desktop stand-in for the phone's local-notification service.
//
// It keeps what a phone would: registered channels, the schedule (title, text, channel, optional large icon and
// fire time), the notifications already shown, and the answer to the permission question, which a setting
// gives (`Options::permissionGranted`) instead of a system dialog. The API level is a setting too, so the
// game's "below 13" path can be run. Fire times are UTC instants; whoever lists them turns them into local time.
//
// With a file, the schedule is kept there as a small JSON document (see NotificationScheduleFile.h) and
// written after every change to a temporary file that is then renamed over the old one, so a crash leaves the
// old schedule or the new one, never half of one. A file that cannot be read (not a regular file, past
// kMaxScheduleBytes, not a schedule) is moved aside, unread where it is no file, with a warning, and the
// schedule starts empty; a failed write keeps the schedule in memory and is reported by the next save().
// One thread; nothing fires by itself: the owner asks takeDue(now) on its loop.
#pragma once

#include "engine/DateTime.h"
#include "engine/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class Importance { Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance { Importance::Default };
};

struct ScheduledNotification {
    int id { 0 };
    std::string channel;
    std::string title;
    std::string text;
    std::string largeIcon;
    engine::DateTime fireTime; // UTC
    bool shown { false };
};

class LocalNotifications {
public:
    struct Options {
        bool permissionGranted { true };
        int apiLevel { 33 };
    };

    // In memory only.
    explicit LocalNotifications(Options options);
    // Kept in `file`; reads what is there.
    LocalNotifications(Options options, std::filesystem::path file);

    int apiLevel() const { return m_options.apiLevel; }
    bool hasPermission() const { return m_permissionAnswered && m_options.permissionGranted; }
    // Asks once; the setting answers. Returns the answer.
    bool requestPermission();

    void registerChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& channels() const { return m_channels; }
    const NotificationChannel* channel(std::string_view id) const;

    // Fails, scheduling nothing, for an unknown channel or when the permission was refused.
    engine::Result<int> send(const std::string& channel, std::string title, std::string text, engine::DateTime fireTimeUtc,
        std::string largeIcon = {});
    // Drops the notifications already shown; those still to come stay scheduled.
    void cancelAllDisplayed();

    // Marks every notification due at `nowUtc` as shown and returns them in fire order.
    std::vector<ScheduledNotification> takeDue(engine::DateTime nowUtc);
    const std::vector<ScheduledNotification>& scheduled() const { return m_scheduled; }

    const std::optional<std::filesystem::path>& file() const { return m_file; }
    engine::Result<void> save();

private:
    void load();
    void saveOrWarn();

    Options m_options;
    std::optional<std::filesystem::path> m_file;
    std::vector<NotificationChannel> m_channels;
    std::vector<ScheduledNotification> m_scheduled;
    int m_nextId { 1 };
    bool m_permissionAnswered { false };
};

}
