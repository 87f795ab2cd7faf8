/*
 * Runs a dbus-daemon child on a socket of its own and reads notification calls from it in the
 * place of the desktop service. The address the child prints is what FakeNotificationService
 * connects to, so the bus has to be up first. The service claims the well-known name, nextNotify
 * polls its connection, and readNotify unpacks each Notify message. No replies are sent from here.
 */
#include "support/PrivateSessionBus.h"

#include <dbus/dbus.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";

// The order of the reads is the order of Notify's arguments. The strings point into the message,
// so they are copied before the caller releases it.
NotifyCall readNotify(DBusMessage* message)
{
    NotifyCall n;
    const char* app = nullptr;
    const char* icon = nullptr;
    const char* title = nullptr;
    const char* text = nullptr;
    std::uint32_t replaces = 0;
    DBusMessageIter args;
    dbus_message_iter_init(message, &args);
    // Steps on even when the type does not match, so a wrong argument keeps its initial value and
    // the later ones still line up.
    auto next = [&](int type, void* value) {
        if (dbus_message_iter_get_arg_type(&args) == type)
            dbus_message_iter_get_basic(&args, value);
        dbus_message_iter_next(&args);
    };
    next(DBUS_TYPE_STRING, &app);
    next(DBUS_TYPE_UINT32, &replaces);
    next(DBUS_TYPE_STRING, &icon);
    next(DBUS_TYPE_STRING, &title);
    next(DBUS_TYPE_STRING, &text);
    dbus_message_iter_next(&args); // actions
    dbus_message_iter_next(&args); // hints
    next(DBUS_TYPE_INT32, &n.timeout);
    n.appName = app ? app : "";
    n.title = title ? title : "";
    n.text = text ? text : "";
    return n;
}

}

PrivateBus::PrivateBus()
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it. With "unix:dir=" the daemon picks the socket's name itself, which is why
    // its address has to be read back.
    std::ofstream(m_dir / "bus.conf") << "<busconfig><type>session</type><listen>unix:dir=" << m_dir.path().string()
                                      << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                                         "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    int out[2];
    if (pipe(out) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::string config = "--config-file=" + (m_dir / "bus.conf").string();
        // --nofork keeps the daemon in the process m_pid names, so the destructor can signal it
        // and wait for it.
        execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--print-address", "--nofork", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held this end open, the loop below would never see end of file if the child
    // failed to start. With it closed, the address just stays empty.
    close(out[1]);
    // The daemon prints its address once it listens.
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        m_address += c;
    close(out[0]);
}

PrivateBus::~PrivateBus()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Waiting reaps the child and makes sure it has ended before its scratch directory is
        // destroyed.
        waitpid(m_pid, nullptr, 0);
    }
}

FakeNotificationService::FakeNotificationService(const std::string& address)
{
    m_connection = dbus_connection_open_private(address.c_str(), nullptr);
    if (!m_connection || !dbus_bus_register(m_connection, nullptr))
        return;
    // Without queueing, a name that already has an owner is refused at once and owned() stays
    // false.
    m_owned = dbus_bus_request_name(m_connection, kService, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

FakeNotificationService::~FakeNotificationService()
{
    if (m_connection) {
        // libdbus wants a private connection closed before its last reference is dropped.
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

std::optional<NotifyCall> FakeNotificationService::nextNotify()
{
    if (!m_connection)
        return std::nullopt;
    // Forty waits of up to 50 ms make the two seconds; traffic ends a wait early. Other messages
    // are dropped, and those behind a Notify stay queued for the next call.
    for (int round = 0; round < 40; ++round) {
        dbus_connection_read_write(m_connection, 50);
        while (DBusMessage* message = dbus_connection_pop_message(m_connection)) {
            std::optional<NotifyCall> call;
            if (dbus_message_is_method_call(message, kService, "Notify"))
                call = readNotify(message);
            dbus_message_unref(message);
            if (call)
                return call;
        }
    }
    return std::nullopt;
}

}
