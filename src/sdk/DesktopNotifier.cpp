#include "sdk/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>

namespace sdk {

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// libdbus reports through a DBusError that must be freed whatever happened.
class BusError {
public:
    BusError() { dbus_error_init(&m_error); }
    ~BusError() { dbus_error_free(&m_error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    DBusError* get() { return &m_error; }
    bool set() const { return dbus_error_is_set(&m_error); }
    std::string text() const { return m_error.message ? m_error.message : "unknown error"; }

private:
    DBusError m_error;
};

void closeConnection(DBusConnection* connection)
{
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

// The Notify call's arguments: app name, replaces id, icon, summary, body, actions, hints, time-out.
bool appendNotify(DBusMessage* message, const char* appName, const char* title, const char* text)
{
    DBusMessageIter args;
    dbus_message_iter_init_append(message, &args);
    const std::uint32_t replaces = 0;
    const char* icon = "";
    const std::int32_t timeout = -1; // the service's own choice
    if (!dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName)
        || !dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces)
        || !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon)
        || !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title)
        || !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text))
        return false;
    DBusMessageIter actions;
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions)
        || !dbus_message_iter_close_container(&args, &actions))
        return false;
    DBusMessageIter hints;
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints)
        || !dbus_message_iter_close_container(&args, &hints))
        return false;
    return dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
}

}

engine::Result<std::unique_ptr<DesktopNotifier>> DesktopNotifier::connect(std::string appName, std::string busAddress)
{
    if (busAddress.empty()) {
        // Without an address libdbus would try to launch a bus of its own; a game should not.
        const char* fromEnvironment = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!fromEnvironment || !*fromEnvironment)
            return engine::Error { "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)" };
        busAddress = fromEnvironment;
    }
    BusError error;
    DBusConnection* connection = dbus_connection_open_private(busAddress.c_str(), error.get());
    if (!connection)
        return engine::Error { "the session bus cannot be reached: " + error.text() };
    // The game owns the process: a bus that goes away must not end it.
    dbus_connection_set_exit_on_disconnect(connection, false);
    if (!dbus_bus_register(connection, error.get())) {
        closeConnection(connection);
        return engine::Error { "the session bus refused the game: " + error.text() };
    }
    const bool present = dbus_bus_name_has_owner(connection, ServiceName, error.get());
    if (error.set() || !present) {
        closeConnection(connection);
        return engine::Error { std::string("no desktop notification service (") + ServiceName + ") on the session bus" };
    }
    return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(connection, std::move(appName)));
}

DesktopNotifier::DesktopNotifier(DBusConnection* connection, std::string appName)
    : m_connection(connection)
    , m_appName(std::move(appName))
{
}

DesktopNotifier::~DesktopNotifier()
{
    closeConnection(m_connection);
}

engine::Result<void> DesktopNotifier::show(const std::string& title, const std::string& text)
{
    if (!dbus_connection_get_is_connected(m_connection))
        return engine::Error { "the session bus has gone away" };
    // Texts that are not valid UTF-8 would make libdbus abort the process.
    if (!dbus_validate_utf8(title.c_str(), nullptr) || !dbus_validate_utf8(text.c_str(), nullptr))
        return engine::Error { "the notification's title or text is not UTF-8" };
    DBusMessage* message = dbus_message_new_method_call(ServiceName, kPath, kInterface, "Notify");
    if (!message)
        return engine::Error { "out of memory for a desktop notification" };
    dbus_message_set_no_reply(message, true);
    bool queued = appendNotify(message, m_appName.c_str(), title.c_str(), text.c_str())
        && dbus_connection_send(m_connection, message, nullptr);
    dbus_message_unref(message);
    if (!queued)
        return engine::Error { "the desktop notification could not be queued" };
    dbus_connection_flush(m_connection);
    // Nothing is asked of the bus; whatever it sends (name changes and the like) is read and dropped here so it
    // never piles up.
    while (dbus_connection_read_write(m_connection, 0)) {
        DBusMessage* incoming = dbus_connection_pop_message(m_connection);
        if (!incoming)
            break;
        dbus_message_unref(incoming);
    }
    return {};
}

}
