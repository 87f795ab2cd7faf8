// Fuzz target: the reader of the notification schedule kept in the data dir (sdk/NotificationScheduleFile.h).
//
// Any text must be read or refused without undefined behaviour or an escaped exception, and a schedule that
// was read must write back to a text that reads as the same schedule.
// Built by fuzz/CMakeLists.txt: coilix_fuzz_target(notification_schedule), linked with the sdk library.
#include "sdk/NotificationScheduleFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto document = sdk::parseSchedule(text);
    if (!document)
        return 0;
    auto again = sdk::parseSchedule(sdk::writeSchedule(*document));
    if (!again || again->scheduled.size() != document->scheduled.size() || again->channels.size() != document->channels.size()
        || again->nextId != document->nextId)
        std::abort();
    for (std::size_t i = 0; i < document->scheduled.size(); ++i)
        if (again->scheduled[i].fireTime != document->scheduled[i].fireTime || again->scheduled[i].id != document->scheduled[i].id)
            std::abort();
    return 0;
}
