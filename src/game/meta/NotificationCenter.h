// NotificationCenter: the game's way to the local-notification service, one per World, kept across loads.
//
// The program installs the service it made (kept in the data dir); without one the World gets a service in
// memory that grants the permission, so scenes built in tests and tools schedule as the game does. Once a
// second it takes the notifications that fell due on the trusted clock and hands each to the listeners: the
// in-game banner of the scene, and the desktop notifier when the program found one.
#pragma once

#include "sdk/LocalNotifications.h"

#include "engine/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class World;
}

class NotificationCenter final : public engine::Component {
public:
    static constexpr const char* ObjectName = "NotificationCenter";
    static constexpr double PollSeconds = 1.0;
    using Listener = std::function<void(const sdk::ScheduledNotification&)>;

    static NotificationCenter& of(engine::World& world);
    static void install(engine::World& world, std::shared_ptr<sdk::LocalNotifications> service);

    sdk::LocalNotifications& service();
    // Returns an id for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);
    // Takes what is due now and hands it out; the loop calls it once a second.
    void deliverDue();

    void update() override;

private:
    std::shared_ptr<sdk::LocalNotifications> m_service;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener { 1 };
    double m_nextPoll { 0 };
};
