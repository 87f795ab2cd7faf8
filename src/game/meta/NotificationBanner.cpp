/*
 * Registers with the World's NotificationCenter in start(), and each delivery fills the texts and
 * restarts the m_left countdown. update() runs that countdown down and Close() ends it early or on
 * time.
 */
#include "game/meta/NotificationBanner.h"

#include "game/meta/NotificationCenter.h"

#include "engine/Time.h"
#include "engine/World.h"

NotificationBanner::NotificationBanner()
{
    expose("Close", &NotificationBanner::Close);
}

void NotificationBanner::start()
{
    m_listener = NotificationCenter::of(world()).addListener([this](const sdk::ScheduledNotification& n) {
        if (title)
            title->text = n.title;
        if (text)
            text->text = n.text;
        if (banner)
            banner->setActive(true);
        m_left = showSeconds;
    });
}

void NotificationBanner::update()
{
    if (m_left <= 0)
        return;
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    m_left -= time().unscaledDeltaTime();
    if (m_left <= 0)
        Close();
}

void NotificationBanner::Close()
{
    m_left = 0;
    if (banner)
        banner->setActive(false);
}

void NotificationBanner::onDestroy()
{
    // Listener ids start at 1, so 0 means start() never registered.
    if (!m_listener)
        return;
    // Looks the center up instead of calling of(), which would create a new one during teardown.
    if (engine::GameObject* center = world().find(NotificationCenter::ObjectName))
        if (auto* c = center->getComponent<NotificationCenter>())
            c->removeListener(m_listener);
}
