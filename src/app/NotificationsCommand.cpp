/*
 * Gives the game its local notifications object and prints the same schedule file as text for a
 * person or script. The game's path builds the object from the data directory and the stored
 * permission setting. The listing instead reads and parses the file itself, sorts a copy of the
 * entries and writes one line each, so it needs neither the store nor the notifications object.
 */
#include "NotificationsCommand.h"

#include "sdk/NotificationScheduleFile.h"

#include "engine/DataPaths.h"
#include "engine/DateText.h"
#include "engine/SystemClock.h"

#include <algorithm>
#include <ostream>

namespace app {

namespace {

std::string oneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

}

std::shared_ptr<sdk::LocalNotifications> openNotifications(const std::filesystem::path& dataDir, const engine::KeyValueStore& store)
{
    sdk::LocalNotifications::Options options;
    // Any nonzero number grants the permission; a missing key reads as 1 and so grants it too.
    options.permissionGranted = store.getInt(kNotificationsAllowedKey, 1) != 0;
    return std::make_shared<sdk::LocalNotifications>(options, dataDir / kNotificationsFile);
}

int runNotificationsCommand(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err)
{
    auto paths = engine::DataPaths::resolve(dataDir);
    if (!paths) {
        err << "coilix: no data directory (set $HOME, $XDG_DATA_HOME or --data-dir): " << paths.error() << '\n';
        return 1;
    }
    auto file = paths->dataDir() / kNotificationsFile;
    std::error_code error;
    // No file means nothing was scheduled, so nothing is printed. The error_code overload makes a
    // failed check return false instead of throwing.
    if (!std::filesystem::exists(file, error))
        return 0;
    engine::Result<std::string> text = sdk::readScheduleText(file);
    // A read error is carried over into the document's result type, so the one branch below
    // reports both unreadable and unparsable files.
    auto document = text ? sdk::parseSchedule(*text) : engine::Result<sdk::ScheduleDocument>(engine::Error { text.error() });
    if (!document) {
        err << "coilix: " << file.string() << " cannot be read: " << document.error() << "\n";
        return 1;
    }
    auto list = document->scheduled;
    // Entries with equal fire times keep the order they have in the file.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    engine::SystemClock clock;
    for (const auto& n : list)
        out << oneLine(n.channel) << '\t' << engine::toDateText(clock.toLocal(n.fireTime)) << '\t' << (n.shown ? "shown" : "scheduled")
            << '\t' << oneLine(n.title) << '\t' << oneLine(n.text) << '\n';
    return 0;
}

}
