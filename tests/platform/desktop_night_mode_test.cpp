// The desktop's night mode: which source answers first, GTK's files, and the portal over a
// private session bus with a small portal of the test's own.
#include "platform/desktop_night_mode.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bm {
namespace {

// The answers are listed in order of precedence, and the first one that holds a value decides,
// even when that value is false. In {none, false, true, true} the second source says light, so the
// two later votes for dark don't count. With four empty answers the result is light.
TEST(NightModeAnswers, TheFirstSourceThatAnswersWinsAndSilenceIsLight) {
    using A = NightModeAnswers;
    const std::optional<bool> none;
    struct Case {
        A answers;
        bool dark;
    };
    const Case cases[] = {
        {A{none, none, none, none}, false},
        {A{false, true, true, true}, false},
        {A{true, false, false, false}, true},
        {A{none, true, false, false}, true},
        {A{none, false, true, true}, false},
        {A{none, none, true, false}, true},
        {A{none, none, false, true}, false},
        {A{none, none, none, true}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveNightMode(c.answers), c.dark);
}

TEST(NightModeAnswers, GtkThemeVariablePortalValuesAndSettingsFiles) {
    EXPECT_EQ(GtkThemeIsDark(nullptr), std::nullopt);
    EXPECT_EQ(GtkThemeIsDark(""), std::nullopt);
    EXPECT_EQ(GtkThemeIsDark("Adwaita:dark"), true);
    EXPECT_EQ(GtkThemeIsDark("Adwaita"), false);
    // Only the suffix after a colon means dark. It counts even without a theme name, while a bare
    // "dark" is taken as the name of a theme and so answers light.
    EXPECT_EQ(GtkThemeIsDark(":dark"), true);
    EXPECT_EQ(GtkThemeIsDark("dark"), false);

    // 0 states no preference and 7 is an unknown value. Both leave the question to the next source
    // instead of answering light.
    EXPECT_EQ(PortalColorSchemeIsDark(0), std::nullopt);
    EXPECT_EQ(PortalColorSchemeIsDark(1), true);
    EXPECT_EQ(PortalColorSchemeIsDark(2), false);
    EXPECT_EQ(PortalColorSchemeIsDark(7), std::nullopt);

    // The key counts only inside [Settings], spaces and CRLF line ends are tolerated, and the last
    // assignment wins: 1 followed by false gives false. A value that is neither true nor false,
    // such as "maybe", is no answer.
    const std::pair<const char*, std::optional<bool>> files[] = {
        {"[Settings]\ngtk-application-prefer-dark-theme=1\n", true},
        {"[Settings]\r\n gtk-application-prefer-dark-theme = true \r\n", true},
        {"[Settings]\ngtk-application-prefer-dark-theme=0\n", false},
        {"[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=false\n", false},
        {"[Other]\ngtk-application-prefer-dark-theme=1\n", std::nullopt},
        {"# gtk-application-prefer-dark-theme=1\n[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
        {"[Settings]\ngtk-application-prefer-dark-theme=maybe\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, answer] : files) EXPECT_EQ(ParseGtkSettings(text), answer) << text;
}

// The reader keeps a pointer to this object, so the object must stay in place and outlive the
// reader. In return, a change to `values` shows at the next lookup, which lets a test alter
// variables under a living DesktopNightMode.
struct FakeEnvironment {
    std::map<std::string, std::string> values;
    std::function<const char*(const char*)> Reader() {
        return [this](const char* name) -> const char* {
            const auto found = values.find(name);
            return found == values.end() ? nullptr : found->second.c_str();
        };
    }
};

TEST(DesktopNightMode, VariablesComeBeforeGtkFilesAndAChangedFileIsReadAgain) {
    // The process id keeps test runs at the same time apart, and remove_all clears what an aborted
    // run with the same id may have left.
    const auto home = std::filesystem::temp_directory_path() / ("bm-night-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "gtk-4.0");
    // The temporary stream closes at the end of its statement, so the text is on file before the
    // next question is asked.
    const auto write = [&](const char* folder, const char* text) {
        std::filesystem::create_directories(home / folder);
        std::ofstream(home / folder / "settings.ini") << text;
    };
    FakeEnvironment environment;
    // With a null portal only the variables and the files under `home` can answer.
    DesktopNightMode night({environment.Reader(), home, nullptr});
    EXPECT_FALSE(night.IsDarkMode()) << "nothing answers";
    write("gtk-4.0", "[Settings]\ngtk-application-prefer-dark-theme=1\n");
    EXPECT_TRUE(night.IsDarkMode());
    // gtk-3.0 is asked first.
    write("gtk-3.0", "[Settings]\ngtk-application-prefer-dark-theme=0\n");
    EXPECT_FALSE(night.IsDarkMode());
    write("gtk-3.0", "[Settings]\n");
    // A new time for sure, whatever the file system's clock granularity.
    std::filesystem::last_write_time(home / "gtk-3.0" / "settings.ini",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    EXPECT_TRUE(night.IsDarkMode()) << "the rewritten gtk-3.0 file says nothing, gtk-4.0 answers";
    environment.values["GTK_THEME"] = "Adwaita";
    EXPECT_FALSE(night.IsDarkMode());
    environment.values["GTK_THEME"] = "Adwaita:dark";
    // The two variables now disagree, light against dark, so the false below shows that this one
    // is asked before GTK_THEME.
    environment.values["BRIGHTMILL_COLOR_SCHEME"] = "light";
    EXPECT_FALSE(night.IsDarkMode());
    environment.values["BRIGHTMILL_COLOR_SCHEME"] = "sepia";
    EXPECT_TRUE(night.IsDarkMode()) << "an unknown scheme says nothing";
    std::filesystem::remove_all(home);
}

// ------------------------------------------------------------------ a portal on a private bus

// A dbus-daemon of the test's own, ended by its process id.
class PrivateBus {
public:
    // With --fork the daemon goes to the background, so pclose returns while the bus lives on. The
    // daemon prints its address first and its process id second, and the two reads depend on that
    // order.
    PrivateBus() {
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (out == nullptr) return;
        char line[512];
        if (std::fgets(line, sizeof line, out) != nullptr) address_ = Strip(line);
        if (std::fgets(line, sizeof line, out) != nullptr) pid_ = std::atoi(line);
        ::pclose(out);
        // Without a process id the daemon couldn't be ended later. The address is dropped too,
        // which makes PortalTest skip.
        if (pid_ <= 0) address_.clear();
    }
    ~PrivateBus() {
        // The forked daemon is no child of this process, so it is signalled by id and not waited
        // for.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    const std::string& Address() const { return address_; }

private:
    static std::string Strip(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    std::string address_;
    pid_t pid_ = 0;
};

// The portal's Settings interface: ReadOne answers `value`, or nothing at all when `hang`; an
// old portal knows only Read. Emit sends SettingChanged.
class FakePortal {
public:
    // The name is requested before the constructor returns, so a client made afterwards finds the
    // portal on the bus. The thread starts last because Serve uses the connection.
    FakePortal(const std::string& address, std::uint32_t value, bool hang, bool old)
        : value_(value), hang_(hang), old_(old) {
        // Emit sends from the test's thread while the worker reads from the same connection, so
        // libdbus needs its locks set up first.
        dbus_threads_init_default();
        DBusError error;
        dbus_error_init(&error);
        // A private connection belongs to this object alone. libdbus allows, and requires, such a
        // connection to be closed before its last unref.
        connection_ = dbus_connection_open_private(address.c_str(), &error);
        if (connection_ != nullptr && dbus_bus_register(connection_, &error)) {
            // Without queueing, the request fails while another connection owns the name, so two
            // portals on one bus must live one after the other.
            dbus_bus_request_name(connection_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
        }
        dbus_error_free(&error);
        worker_ = std::thread([this] { Serve(); });
    }
    // The worker has to be out of the connection before it is closed. Serve waits at most 50 ms
    // per round for traffic, so it notices `stop_` soon.
    ~FakePortal() {
        stop_ = true;
        worker_.join();
        if (connection_ != nullptr) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
    }
    void Emit(const char* group, const char* key, std::uint32_t value) {
        DBusMessage* signal =
            dbus_message_new_signal("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
        DBusMessageIter iter;
        dbus_message_iter_init_append(signal, &iter);
        // libdbus takes the address of the value, so for a string it wants a pointer to the char
        // pointer.
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &group);
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &key);
        AppendVariant(&iter, value, 1);
        dbus_connection_send(connection_, signal, nullptr);
        // Sends the signal out now instead of leaving it queued until the worker's next round.
        dbus_connection_flush(connection_);
        dbus_message_unref(signal);
    }
    // Counts ReadOne and Read calls alike, including those refused or left unanswered.
    int Calls() const { return calls_; }

private:
    // Wraps the number in `depth` variants by recursion. Depth 1 is a variant holding a uint32;
    // depth 2 is a variant holding that variant. The signature given on opening must match the
    // content: "v" for a further layer, "u" for the number.
    static void AppendVariant(DBusMessageIter* iter, std::uint32_t value, int depth) {
        DBusMessageIter variant;
        dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, depth > 1 ? "v" : "u", &variant);
        if (depth > 1) {
            AppendVariant(&variant, value, depth - 1);
        } else {
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &value);
        }
        dbus_message_iter_close_container(iter, &variant);
    }
    void Serve() {
        // Moves bytes in and out for up to 50 ms and returns false once the connection is lost. It
        // dispatches nothing, so the inner loop takes the messages off the queue itself.
        while (!stop_ && connection_ != nullptr && dbus_connection_read_write(connection_, 50)) {
            while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
                const bool readOne = dbus_message_is_method_call(message, "org.freedesktop.portal.Settings", "ReadOne");
                const bool read = dbus_message_is_method_call(message, "org.freedesktop.portal.Settings", "Read");
                if (readOne || read) ++calls_;
                DBusMessage* reply = nullptr;
                if (readOne && old_) {
                    // This error is what tells a client to fall back to Read.
                    reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "no ReadOne here");
                } else if ((readOne || read) && !hang_) {
                    reply = dbus_message_new_method_return(message);
                    DBusMessageIter iter;
                    dbus_message_iter_init_append(reply, &iter);
                    // Read wraps its value in one variant more than ReadOne does, and the client
                    // has to unwrap both forms.
                    AppendVariant(&iter, value_, read ? 2 : 1);
                }
                // Still null for a hanging portal and for messages other than the two calls. A
                // hanging portal's caller then gets no reply and runs into its own timeout.
                if (reply != nullptr) {
                    dbus_connection_send(connection_, reply, nullptr);
                    dbus_message_unref(reply);
                }
                dbus_message_unref(message);
            }
        }
    }

    DBusConnection* connection_ = nullptr;
    // Set before the worker starts and not written afterwards, like the two flags below, so they
    // need no lock. `stop_` and `calls_` are shared with the test's thread while it runs and are
    // therefore atomic.
    std::uint32_t value_;
    bool hang_;
    bool old_;
    std::atomic<bool> stop_{false};
    std::atomic<int> calls_{0};
    std::thread worker_;
};

// Waits (up to a generous limit, it is no speed test) for a condition set by another thread.
template <class F>
bool Eventually(F condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        // Giving up returns false, so the caller's ASSERT_TRUE fails where the test would
        // otherwise hang.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct PortalTest : ::testing::Test {
    void SetUp() override {
        if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }
    // Each test gets its own bus. As a fixture member it outlives the locals of the test body, so
    // portals and clients disconnect before the daemon is ended.
    PrivateBus bus;
};

TEST_F(PortalTest, TheColorSchemeIsReadThenFollowedAndAnOldPortalIsAskedWithRead) {
    {
        FakePortal portal(bus.Address(), 1, false, false);
        auto scheme = std::make_shared<PortalColorScheme>(bus.Address());
        ASSERT_TRUE(Eventually([&] { return scheme->Settled(); }));
        EXPECT_EQ(scheme->Answer(), true);
        EXPECT_EQ(scheme->Failure(), "");
        FakeEnvironment environment;
        // Says dark throughout, so a light result can only come from the portal, and dark after
        // the portal falls silent shows that this variable took over.
        environment.values["GTK_THEME"] = "Adwaita:dark";
        DesktopNightMode night({environment.Reader(), std::filesystem::path("/nonexistent"), scheme});
        EXPECT_TRUE(night.IsDarkMode());
        portal.Emit("org.freedesktop.appearance", "color-scheme", 2);
        ASSERT_TRUE(Eventually([&] { return scheme->Answer() == std::optional<bool>(false); }));
        EXPECT_FALSE(night.IsDarkMode()) << "the portal comes before GTK_THEME";
        // Other settings are none of its business.
        portal.Emit("org.gnome.desktop.interface", "color-scheme", 1);
        portal.Emit("org.freedesktop.appearance", "accent-color", 1);
        // No preference: the next source answers.
        portal.Emit("org.freedesktop.appearance", "color-scheme", 0);
        ASSERT_TRUE(Eventually([&] { return !scheme->Answer().has_value(); }));
        EXPECT_TRUE(night.IsDarkMode());
    }
    // The first portal left the bus at the end of the block above, which freed the name for this
    // one.
    FakePortal old(bus.Address(), 1, false, true);
    PortalColorScheme scheme(bus.Address());
    ASSERT_TRUE(Eventually([&] { return scheme.Settled(); }));
    EXPECT_EQ(scheme.Answer(), true);
    // One ReadOne that was refused and one Read that was answered.
    EXPECT_EQ(old.Calls(), 2);
}

TEST_F(PortalTest, AHangingPortalTimesOutAsNoAnswerWithoutHoldingTheAsker) {
    FakePortal portal(bus.Address(), 1, true, false);
    // A short limit, so that the test needn't sit out the default one.
    auto scheme = std::make_shared<PortalColorScheme>(bus.Address(), std::chrono::milliseconds(300));
    FakeEnvironment environment;
    std::vector<std::string> notes;
    DesktopNightMode night({environment.Reader(), std::filesystem::path("/nonexistent"), scheme,
                            [&notes](const std::string& why) { notes.push_back(why); }});
    // Asked while the portal keeps it waiting: light at once.
    EXPECT_FALSE(night.IsDarkMode());
    ASSERT_TRUE(Eventually([&] { return scheme->Settled(); }));
    EXPECT_EQ(scheme->Answer(), std::nullopt);
    EXPECT_NE(scheme->Failure(), "");
    EXPECT_FALSE(night.IsDarkMode());
    EXPECT_FALSE(night.IsDarkMode());
    // Night mode was asked three times, once before the timeout and twice after it, yet the reason
    // is passed on a single time.
    ASSERT_EQ(notes.size(), 1u) << "told once";
    EXPECT_NE(notes[0].find("did not reply"), std::string::npos) << notes[0];
}

TEST(PortalWithoutBus, NoBusIsNoAnswer) {
    PortalColorScheme scheme("unix:path=/nonexistent/bus-socket");
    // A failed connection must settle too, or whoever waits for Settled would wait forever.
    ASSERT_TRUE(Eventually([&] { return scheme.Settled(); }));
    EXPECT_EQ(scheme.Answer(), std::nullopt);
    EXPECT_NE(scheme.Failure(), "");
}

}  // namespace
}  // namespace bm
