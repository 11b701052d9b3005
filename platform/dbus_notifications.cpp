/*
 * Sends notifications as D-Bus method calls over one private connection that is opened at the
 * first Show and kept until the presenter is destroyed. Show checks the texts first, then
 * connects, asks the bus whether the notification service is running, and builds and queues the
 * call. A failed connection attempt is remembered, so later calls return false at once. A false
 * result tells the caller that nothing was sent, and another presenter may be tried.
 */
#include "platform/dbus_notifications.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <utility>

namespace bm {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// libdbus takes only valid UTF-8 in string arguments. The validator reads a C string and stops at
// the first NUL, so the search rejects text that would otherwise be cut off there.
bool IsUtf8(const std::string& text) {
    DBusError error;
    dbus_error_init(&error);
    const bool valid = dbus_validate_utf8(text.c_str(), &error) != 0 && text.find('\0') == std::string::npos;
    dbus_error_free(&error);
    return valid;
}

}  // namespace

// A single pass over the input, so the ampersand that begins an inserted entity is not escaped a
// second time.
std::string EscapeNotificationMarkup(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

DbusNotificationPresenter::DbusNotificationPresenter(std::string address) : address_(std::move(address)) {}

DbusNotificationPresenter::~DbusNotificationPresenter() {
    if (connection_ == nullptr) return;
    // Writes out calls still queued; a private connection must then be closed before its last
    // reference goes.
    dbus_connection_flush(connection_);
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool DbusNotificationPresenter::Connect() {
    if (connection_ != nullptr) return true;
    // One try a run: without a bus there is no point asking at every reminder.
    if (failed_) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = nullptr;
    if (address_.empty()) {
        connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else {
        connection = dbus_connection_open_private(address_.c_str(), &error);
        // Opening by address gives a bare connection, which must register with the bus before it
        // may send; dbus_bus_get_private registers by itself.
        if (connection != nullptr && dbus_bus_register(connection, &error) == 0) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
            connection = nullptr;
        }
    }
    dbus_error_free(&error);
    if (connection == nullptr) {
        failed_ = true;
        return false;
    }
    // A bus that goes away must not end the game.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    connection_ = connection;
    return true;
}

bool DbusNotificationPresenter::Show(const std::string& title, const std::string& text) {
    // Texts are checked before Connect, so an unusable text does not spend the single connection
    // attempt.
    if (!IsUtf8(title) || !IsUtf8(text) || !Connect()) return false;
    if (!dbus_connection_get_is_connected(connection_)) return false;
    DBusError error;
    dbus_error_init(&error);
    // The call below asks for no reply, so a missing service would go unnoticed without this
    // question.
    const bool serviceThere = dbus_bus_name_has_owner(connection_, kService, &error) != 0;
    dbus_error_free(&error);
    if (!serviceThere) return false;
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (message == nullptr) return false;
    const std::string body = EscapeNotificationMarkup(text);
    const char* appName = "Brightmill";
    const char* icon = "";
    const char* summary = title.c_str();
    const char* bodyText = body.c_str();
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t expires = -1;
    DBusMessageIter arguments;
    DBusMessageIter actions;
    DBusMessageIter hints;
    dbus_message_iter_init_append(message, &arguments);
    // The order and types must match the Notify signature susssasa{sv}i. Each append takes the
    // address of the value, and the chain stops at the first that fails.
    bool built = dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &appName) &&
                 dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &replaces) &&
                 dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &icon) &&
                 dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &summary) &&
                 dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &bodyText);
    // Empty arrays still have to be opened and closed to appear in the message.
    built = built && dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &actions) &&
            dbus_message_iter_close_container(&arguments, &actions);
    built = built && dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
            dbus_message_iter_close_container(&arguments, &hints);
    built = built && dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &expires);
    dbus_message_set_no_reply(message, TRUE);
    // Sending only queues the message, with a reference of its own; the flush writes it out.
    const bool sent = built && dbus_connection_send(connection_, message, nullptr) != 0;
    dbus_message_unref(message);
    if (sent) dbus_connection_flush(connection_);
    return sent;
}

}  // namespace bm
