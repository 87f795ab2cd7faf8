/*
 * Keeps one center object per World, found by name or created on first use, and connects a
 * notification service to registered callbacks. update() polls on real time; deliverDue() then
 * takes the due entries from the service and passes each to the listeners.
 */
#include "game/meta/NotificationCenter.h"

#include "game/state/TrustedClock.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

NotificationCenter& NotificationCenter::of(engine::World& world)
{
    if (engine::GameObject* existing = world.find(ObjectName))
        if (NotificationCenter* center = existing->getComponent<NotificationCenter>())
            return *center;
    engine::GameObject& object = world.createObject(ObjectName);
    world.keepAcrossLoads(object);
    return object.addComponent<NotificationCenter>();
}

void NotificationCenter::install(engine::World& world, std::shared_ptr<sdk::LocalNotifications> service)
{
    of(world).m_service = std::move(service);
}

sdk::LocalNotifications& NotificationCenter::service()
{
    // An install() after this replaces the fallback service, and notifications scheduled in it are
    // not carried over.
    if (!m_service)
        m_service = std::make_shared<sdk::LocalNotifications>(sdk::LocalNotifications::Options {});
    return *m_service;
}

int NotificationCenter::addListener(Listener listener)
{
    int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void NotificationCenter::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void NotificationCenter::deliverDue()
{
    auto due = service().takeDue(TrustedClock::of(world()).utcNow());
    for (const auto& n : due) {
        engine::Log::info("Notification shown: \"{0}\" — \"{1}\"", n.title, n.text);
        // A listener may remove itself while it runs.
        auto listeners = m_listeners;
        // Iterating the copy keeps the running function alive. A listener removed by an earlier
        // one still receives this notification, but not the next.
        for (const auto& [id, listener] : listeners)
            listener(n);
    }
}

void NotificationCenter::update()
{
    double now = time().realtimeSinceStartup();
    if (now < m_nextPoll)
        return;
    // Counting from now means a long stall causes one poll, not a burst: a poll at 7.3 s sets the
    // next to 8.3 s.
    m_nextPoll = now + PollSeconds;
    deliverDue();
}
