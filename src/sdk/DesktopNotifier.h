// DesktopNotifier: shows a notification through the desktop's notification service on the session bus
// (org.freedesktop.Notifications), as a phone shows a local notification while its app runs.
//
// Having none is normal (a server, a container, a test): connect() then returns an error that says why, and
// the game goes on with its in-game banner alone. A notification is sent without waiting for an answer, so a
// slow or stuck service never holds up a frame; the service draws it however it draws notifications.
#pragma once

#include "engine/Result.h"

#include <memory>
#include <string>

struct DBusConnection;

namespace sdk {

class DesktopNotifier {
public:
    static constexpr const char* ServiceName = "org.freedesktop.Notifications";

    // Connects to the bus at `busAddress` (DBUS_SESSION_BUS_ADDRESS when empty) and finds the service there.
    static engine::Result<std::unique_ptr<DesktopNotifier>> connect(std::string appName, std::string busAddress = {});

    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    engine::Result<void> show(const std::string& title, const std::string& text);

private:
    DesktopNotifier(DBusConnection* connection, std::string appName);

    DBusConnection* m_connection;
    std::string m_appName;
};

}
