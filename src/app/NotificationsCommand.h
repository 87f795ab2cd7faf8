// NotificationsCommand: the local notifications the game keeps in the data dir ("notifications.json").
//
// `coilix [--data-dir DIR] --notifications` prints one line per notification in fire order: its channel, its
// fire time in this machine's local time ("yyyy-MM-dd HH:mm:ss"), "shown" or "scheduled", the title and the
// text, separated by tabs (tabs and line breaks inside texts written as \t and \n). The game's setting
// "NotificationsAllowed" (int, 1 when missing; `--prefs-set NotificationsAllowed=int:0` refuses) answers the
// permission question.
#pragma once

#include "sdk/LocalNotifications.h"

#include "engine/KeyValueStore.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace app {

inline constexpr const char* kNotificationsFile = "notifications.json";
inline constexpr const char* kNotificationsAllowedKey = "NotificationsAllowed";

std::shared_ptr<sdk::LocalNotifications> openNotifications(const std::filesystem::path& dataDir, const engine::KeyValueStore& store);

// Exit codes: 0 listed (also when nothing is scheduled), 1 the file could not be read.
int runNotificationsCommand(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err);

}
