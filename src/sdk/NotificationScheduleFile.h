// NotificationScheduleFile: the text form of the notification schedule, and its reader.
//
//   { "version": 1, "next_id": 4, "permission_answered": true,
//     "channels": [ { "id": "default_channel", "name": "Default Channel", "description": "Notifications",
//                     "importance": "default" } ],
//     "scheduled": [ { "id": 3, "channel": "default_channel", "title": "...", "text": "...", "large_icon": "heartl",
//                      "fire_utc": "2026-12-24 19:00:00", "shown": false } ] }
//
// The reader takes outside input (the file may have been edited or cut short): it refuses anything but this
// shape with an error naming the field, and never throws.
#pragma once

#include "sdk/LocalNotifications.h"

#include "engine/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct ScheduleDocument {
    int nextId { 1 };
    bool permissionAnswered { false };
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
};

// A schedule holds a few dozen notifications, a few kilobytes; a file past this is not one of ours.
inline constexpr std::size_t kMaxScheduleBytes = 1 << 20;

// The file's text, read as engine/RegularFile.h reads (a regular file of at most kMaxScheduleBytes), or why not.
engine::Result<std::string> readScheduleText(const std::filesystem::path& file);
engine::Result<ScheduleDocument> parseSchedule(std::string_view text);
std::string writeSchedule(const ScheduleDocument& document);

}
