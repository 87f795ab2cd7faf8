// A private session bus for tests: a dbus-daemon child with a minimal configuration in a scratch directory,
// and a connection that plays the desktop notification service and reads the calls made to it.
#pragma once

#include "support/ScratchDirectory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

struct DBusConnection;

namespace testsupport {

// A bus daemon for one test; it goes when the object does. address() is empty when it could not start.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    const std::string& address() const { return m_address; }

private:
    ScratchDirectory m_dir;
    pid_t m_pid { -1 };
    std::string m_address;
};

struct NotifyCall {
    std::string appName;
    std::string title;
    std::string text;
    std::int32_t timeout { 0 };
};

// A connection that owns the notification service's name on the bus.
class FakeNotificationService {
public:
    explicit FakeNotificationService(const std::string& address);
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;
    bool owned() const { return m_owned; }
    // The next Notify call, waiting at most about two seconds of real time for the bus to carry it.
    std::optional<NotifyCall> nextNotify();

private:
    DBusConnection* m_connection { nullptr };
    bool m_owned { false };
};

}
