/*
 * Tests desktop notifications over D-Bus against a bus daemon started just for the test, so the
 * user's own desktop bus is not involved. PrivateBus starts the daemon and learns the address from
 * its output; a service thread then takes the notification name on that bus and records the Notify
 * calls. The test first sends without the service, which must end in the fallback, and then with
 * it running.
 */
#include "platform/dbus_notifications.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bm {
namespace {

// A private session bus (dbus-daemon) for the test, and a notification service on it that
// keeps what Notify was given: "app|summary|body".
class PrivateBus {
public:
    // Leaves address empty if no daemon could be started, which the test takes as the sign to
    // skip.
    PrivateBus() {
        if (access("/usr/bin/dbus-daemon", X_OK) != 0) return;
        int output[2];
        if (pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        char program[] = "/usr/bin/dbus-daemon";
        char session[] = "--session";
        char noFork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, session, noFork, print, nullptr};
        // posix_spawn reports failure by its return value and may leave the pid unset, so -1 is
        // stored for the destructor to test.
        if (posix_spawn(&daemon_, program, &actions, nullptr, argv, environ) != 0) daemon_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must let go of its write end, or the read below would wait for ever if the
        // daemon died without writing a line.
        close(output[1]);
        char buffer[512];
        std::string line;
        ssize_t got = 0;
        while (line.find('\n') == std::string::npos && (got = read(output[0], buffer, sizeof buffer)) > 0) {
            line.append(buffer, static_cast<std::size_t>(got));
        }
        close(output[0]);
        address = line.substr(0, line.find('\n'));
    }
    ~PrivateBus() {
        stopping_ = true;
        if (service_.joinable()) service_.join();
        // The check matters: kill with -1 would signal every process the user is allowed to
        // signal.
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }

    // Serves org.freedesktop.Notifications until the bus goes; true once the name is owned.
    bool StartService() {
        // 0 means still starting, 1 that the name is owned, -1 that it failed. The thread holds a
        // reference to this local, so it must not touch it again after reporting, as the function
        // may have returned by then.
        std::atomic<int> ready{0};
        service_ = std::thread([this, &ready] {
            DBusError error;
            dbus_error_init(&error);
            // A private connection is needed because this thread closes it itself, which libdbus
            // does not allow for shared ones.
            DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
            if (connection == nullptr || !dbus_bus_register(connection, &error) ||
                dbus_bus_request_name(connection, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                      &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
                dbus_error_free(&error);
                ready = -1;
                return;
            }
            ready = 1;
            // The 50 ms timeout bounds how long a stop request goes unnoticed; a lost connection
            // ends the loop too.
            while (!stopping_ && dbus_connection_read_write(connection, 50)) {
                while (DBusMessage* message = dbus_connection_pop_message(connection)) {
                    if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
                        const char* app = nullptr;
                        dbus_uint32_t replaces = 0;
                        const char* icon = nullptr;
                        const char* summary = nullptr;
                        const char* body = nullptr;
                        // Reads only the first five arguments; the rest show up just in the
                        // signature. The strings belong to the message, so they are copied before
                        // it is released.
                        if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                                                  DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING,
                                                  &body, DBUS_TYPE_INVALID)) {
                            const std::lock_guard lock(mutex_);
                            shown_.push_back(std::string(app) + "|" + summary + "|" + body + "|" +
                                             dbus_message_get_signature(message));
                        }
                    }
                    dbus_message_unref(message);
                }
            }
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        });
        while (ready == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ready == 1;
    }
    // Waits about two seconds at most (200 × 10 ms) and then returns what there is, so a missing
    // notification fails the comparison and does not hang the test. The lock is dropped before
    // each sleep to let the service thread in.
    std::vector<std::string> WaitForShown(std::size_t count) {
        for (int i = 0; i < 200; ++i) {
            {
                const std::lock_guard lock(mutex_);
                if (shown_.size() >= count) return shown_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::lock_guard lock(mutex_);
        return shown_;
    }

    std::string address;

private:
    pid_t daemon_ = -1;
    std::thread service_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> shown_;
};

// Counts what reaches it, for the fallback.
class CountingPresenter final : public NotificationPresenter {
public:
    bool Show(const std::string&, const std::string&) override { return ++shown, true; }
    int shown = 0;
};

TEST(DbusNotificationPresenterTest, NotifiesTheDesktopServiceAndFallsBackWithoutIt) {
    PrivateBus bus;
    if (bus.address.empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    CountingPresenter notifySend;
    {
        // The bus without a notification service: the fallback shows it.
        DbusNotificationPresenter dbus(bus.address);
        FallbackNotificationPresenter presenter(dbus, notifySend);
        EXPECT_FALSE(dbus.Show("Upgrade finished", "Homes"));
        EXPECT_TRUE(presenter.Show("Upgrade finished", "Homes"));
        EXPECT_EQ(notifySend.shown, 1);
    }
    ASSERT_TRUE(bus.StartService());
    DbusNotificationPresenter dbus(bus.address);
    EXPECT_TRUE(dbus.Show("Upgrade finished", "Homes <b>&amp; \"more\"</b>"));
    // D-Bus strings must be valid UTF-8, which the byte 0xff breaks, so Show has to refuse this
    // text.
    EXPECT_FALSE(dbus.Show("Bad \xff text", "x"));
    // Angle brackets and ampersands in the body must arrive escaped, even an ampersand that
    // already starts an entity, while quotes stay as they are. The last field is the type
    // signature of the whole call.
    EXPECT_EQ(bus.WaitForShown(1),
              std::vector<std::string>{
                  "Brightmill|Upgrade finished|Homes &lt;b&gt;&amp;amp; \"more\"&lt;/b&gt;|susssasa{sv}i"});

    // No bus at that address: nothing shown, no failure.
    DbusNotificationPresenter nowhere("unix:path=/nonexistent/brightmill-bus");
    EXPECT_FALSE(nowhere.Show("a", "b"));
}

}  // namespace
}  // namespace bm
