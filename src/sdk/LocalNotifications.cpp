/*
 * Holds the channels and the schedule in memory and, when a path was given, mirrors them to a
 * file. The constructor with a path loads the file once; from then on each change is made in
 * memory first and then written whole through saveOrWarn(). A channel has to be registered before
 * send() accepts a notification for it. A sent notification waits until takeDue() marks it shown,
 * and stays in the list until cancelAllDisplayed() drops it.
 */
#include "sdk/LocalNotifications.h"

#include "sdk/NotificationScheduleFile.h"

#include "engine/Log.h"
#include "engine/RegularFile.h"

#include <algorithm>
#include <system_error>

namespace sdk {

LocalNotifications::LocalNotifications(Options options)
    : m_options(options)
{
}

LocalNotifications::LocalNotifications(Options options, std::filesystem::path file)
    : m_options(options)
    , m_file(std::move(file))
{
    load();
}

// Only the fact that the question was asked is saved, not the answer, which comes from the options
// of the current run. Later calls write nothing.
bool LocalNotifications::requestPermission()
{
    if (!m_permissionAnswered) {
        m_permissionAnswered = true;
        saveOrWarn();
    }
    return m_options.permissionGranted;
}

void LocalNotifications::registerChannel(NotificationChannel channel)
{
    // A channel registered again under the same id is replaced in place, so ids stay unique and
    // the order is kept.
    auto same = std::find_if(m_channels.begin(), m_channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (same != m_channels.end())
        *same = std::move(channel);
    else
        m_channels.push_back(std::move(channel));
    saveOrWarn();
}

// The pointer leads into m_channels, so it must not be kept across a registerChannel() call, which
// may move the elements.
const NotificationChannel* LocalNotifications::channel(std::string_view id) const
{
    auto it = std::find_if(m_channels.begin(), m_channels.end(), [&](const auto& c) { return c.id == id; });
    return it == m_channels.end() ? nullptr : &*it;
}

engine::Result<int> LocalNotifications::send(const std::string& channelId, std::string title, std::string text,
    engine::DateTime fireTimeUtc, std::string largeIcon)
{
    if (!channel(channelId))
        return engine::Error { "notification channel \"" + channelId + "\" is not registered" };
    // Below API 33 no permission is needed; from 33 on the answer must have been yes.
    if (m_options.apiLevel >= 33 && !m_options.permissionGranted)
        return engine::Error { "notifications are not permitted" };
    ScheduledNotification n;
    // Taken after the checks, so a refused send uses up no id. The counter is saved as next_id, so
    // numbering goes on after a restart.
    n.id = m_nextId++;
    n.channel = channelId;
    n.title = std::move(title);
    n.text = std::move(text);
    n.largeIcon = std::move(largeIcon);
    // The file's fire_utc shows whole seconds, so the fraction is dropped here too: 19:00:00.7 is
    // due at 19:00:00.
    n.fireTime = fireTimeUtc.truncatedToSeconds().withKind(engine::DateTimeKind::Utc);
    m_scheduled.push_back(std::move(n));
    saveOrWarn();
    return m_scheduled.back().id;
}

void LocalNotifications::cancelAllDisplayed()
{
    auto before = m_scheduled.size();
    std::erase_if(m_scheduled, [](const auto& n) { return n.shown; });
    if (m_scheduled.size() != before)
        saveOrWarn();
}

// The shown mark is set on the stored entry before it is copied, so a second call with the same
// time returns nothing.
std::vector<ScheduledNotification> LocalNotifications::takeDue(engine::DateTime nowUtc)
{
    std::vector<ScheduledNotification> due;
    for (auto& n : m_scheduled) {
        if (!n.shown && n.fireTime <= nowUtc) {
            n.shown = true;
            due.push_back(n);
        }
    }
    // Stable, so equal times keep the order they were sent in: 10:05, 10:00, 10:05 comes out as
    // 10:00, then the two 10:05 in turn.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    if (!due.empty())
        saveOrWarn();
    return due;
}

void LocalNotifications::load()
{
    std::error_code error;
    // symlink_status does not follow a link, so a link with a missing target still counts as
    // present and goes on to the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(*m_file, error)))
        return;
    // A pipe, a device or a file past the limit is refused unread, and set aside like a broken schedule.
    engine::Result<std::string> text = readScheduleText(*m_file);
    auto document = text ? parseSchedule(*text) : engine::Result<ScheduleDocument>(engine::Error { text.error() });
    if (!document) {
        auto aside = *m_file;
        aside += ".unreadable";
        std::filesystem::rename(*m_file, aside, error);
        if (error) {
            engine::Log::warning("Notifications: {0} cannot be read ({1}) nor moved aside ({2}); the schedule starts empty",
                m_file->string(), document.error(), error.message());
            return;
        }
        engine::Log::warning("Notifications: {0} cannot be read ({1}); moved to {2}, the schedule starts empty",
            m_file->string(), document.error(), aside.string());
        return;
    }
    // Reached only when the whole document was accepted, so a bad entry never leaves half a
    // schedule in the members.
    m_nextId = document->nextId;
    m_permissionAnswered = document->permissionAnswered;
    m_channels = std::move(document->channels);
    m_scheduled = std::move(document->scheduled);
}

engine::Result<void> LocalNotifications::save()
{
    if (!m_file)
        return {};
    ScheduleDocument document { m_nextId, m_permissionAnswered, m_channels, m_scheduled };
    std::error_code error;
    // A bare file name has no parent, and there is no folder to make.
    if (m_file->has_parent_path())
        std::filesystem::create_directories(m_file->parent_path(), error);
    return engine::replaceRegularFile(*m_file, writeSchedule(document));
}

// A failed write undoes nothing in memory, and as each save writes the full document, the next one
// that succeeds includes the missed change.
void LocalNotifications::saveOrWarn()
{
    auto saved = save();
    if (!saved)
        engine::Log::warning("Notifications: the schedule was not saved: {0}", saved.error());
}

}
