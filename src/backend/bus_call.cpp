// SPDX-License-Identifier: GPL-3.0-or-later
#include <dbus/dbus.h>

#include <memory>

#include "backend.h"

namespace backend {
namespace {

// Deleter for a connection from dbus_connection_open_private: libdbus wants such a connection
// closed before its last reference goes, so close comes first.
struct CloseConnection {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// Initialised on construction and freed on every return path; Text falls back to "no answer" when
// the call left no message.
struct Error : DBusError {
    Error() { dbus_error_init(this); }
    ~Error() { dbus_error_free(this); }
    std::string Text(const char* step) const {
        return std::string(step) + ": " + (message ? message : "no answer");
    }
};

// Sends `call` and waits at most kAnswerTimeoutMs for its answer.
bool Call(DBusConnection* connection, DBusMessage* call, const char* step, std::string& why) {
    Error error;
    // An error reply also gives null here, with its name and text in `error`; the reply itself is
    // dropped, as callers need only know that an answer came.
    Message reply(
        dbus_connection_send_with_reply_and_block(connection, call, kAnswerTimeoutMs, &error));
    if (!reply) why = error.Text(step);
    return reply != nullptr;
}

// The bus's greeting, sent by hand: dbus_bus_register would wait 25 s for a silent bus.
bool SayHello(DBusConnection* connection, std::string& why) {
    // The bus takes no other call on a new connection before Hello, so this must precede Open.
    Message hello(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "Hello"));
    return hello && Call(connection, hello.get(), "the session bus", why);
}

// org.freedesktop.Application.Open(as uris, a{sv} platform-data).
Message OpenCall(const std::string& uri) {
    // One URI in the array and an empty platform-data dictionary; any failed append resets `call`,
    // so the caller gets null rather than a half-built message.
    Message call(
        dbus_message_new_method_call(kBusName, kObjectPath, "org.freedesktop.Application", "Open"));
    if (!call) return call;
    DBusMessageIter arguments, uris, platform;
    const char* text = uri.c_str();
    dbus_message_iter_init_append(call.get(), &arguments);
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &uris) ||
        !dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &text) ||
        !dbus_message_iter_close_container(&arguments, &uris) ||
        !dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &platform) ||
        !dbus_message_iter_close_container(&arguments, &platform))
        call.reset();
    return call;
}

}  // namespace

bool AskProgramToOpen(const std::string& address, const std::string& uri, std::string& why) {
    // Only a socket path: another transport (autolaunch:, a command) could start programs.
    if (!address.starts_with("unix:path=")) {
        why = "the session bus address is not a unix socket path";
        return false;
    }
    Error error;
    Connection connection(dbus_connection_open_private(address.c_str(), &error));
    if (!connection) {
        why = error.Text("the session bus");
        return false;
    }
    // A hang-up from the bus must not end the process: the outcome still has to be reported.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    if (!SayHello(connection.get(), why)) return false;
    Message call = OpenCall(uri);
    // Open is awaited, not just sent, so a missing program or its error reply reaches `why`.
    return call && Call(connection.get(), call.get(), "the program", why);
}

}  // namespace backend
