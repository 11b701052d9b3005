#pragma once

#include "platform/night_mode.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace bm {

// What the desktop says about its look, each source on its own; none where a source is silent.
struct NightModeAnswers {
    std::optional<bool> environment;  // BRIGHTMILL_COLOR_SCHEME
    std::optional<bool> portal;       // the desktop portal's colour scheme
    std::optional<bool> gtkTheme;     // GTK_THEME
    std::optional<bool> gtkSettings;  // gtk-application-prefer-dark-theme in GTK's settings.ini
};
// The first source that answers, in the order above; light when none does.
bool ResolveNightMode(const NightModeAnswers& answers);

// GTK_THEME: dark when it names the ":dark" variant, light for any other theme; none unset.
std::optional<bool> GtkThemeIsDark(const char* value);
// The [Settings] group's gtk-application-prefer-dark-theme (1/true/yes or 0/false/no).
std::optional<bool> ParseGtkSettings(std::string_view text);
// The portal's color-scheme value: 1 prefers dark, 2 prefers light, 0 (no preference) and
// anything else say nothing.
std::optional<bool> PortalColorSchemeIsDark(std::uint32_t value);

// The freedesktop portal's "color-scheme" of "org.freedesktop.appearance", asked over the
// session bus on a worker thread: read once at start, then followed through SettingChanged.
// The main thread only reads the last answer. A portal that does not reply within the timeout,
// a missing bus or portal: no answer (and Failure() says why).
class PortalColorScheme {
public:
    // `busAddress` empty: the session bus of DBUS_SESSION_BUS_ADDRESS.
    explicit PortalColorScheme(std::string busAddress = {},
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
    ~PortalColorScheme();
    PortalColorScheme(const PortalColorScheme&) = delete;
    PortalColorScheme& operator=(const PortalColorScheme&) = delete;

    std::optional<bool> Answer() const;
    // The portal's first reply (or failure) has come in.
    bool Settled() const { return settled_.load(std::memory_order_acquire); }
    // Why there is no answer ("" while there is one or none was asked yet).
    std::string Failure() const;
    // Grows whenever Failure() changes: a cheap test for news on the main thread.
    unsigned FailureRevision() const { return failureRevision_.load(std::memory_order_acquire); }

private:
    void Run(std::string busAddress, std::chrono::milliseconds timeout);
    void SetFailure(std::string why);

    // -1 no answer, 0 light, 1 dark.
    std::atomic<int> answer_{-1};
    std::atomic<bool> settled_{false};
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> failureRevision_{0};
    // Why there is no answer, shared with the main thread under failureMutex_.
    std::string failure_;
    mutable std::mutex failureMutex_;
    std::thread worker_;
};

// The desktop's night mode, first answer wins: BRIGHTMILL_COLOR_SCHEME, the portal, GTK_THEME,
// GTK's settings.ini (XDG_CONFIG_HOME/gtk-3.0, then gtk-4.0); light when nothing answers. Asked
// once a second on the main thread, so it reads variables and the portal's last answer only;
// settings.ini is read again only when its modification time changes.
class DesktopNightMode final : public NightMode {
public:
    struct Options {
        // Reads an environment variable (std::getenv by default).
        std::function<const char*(const char*)> getenv;
        // none: XDG_CONFIG_HOME, else ~/.config.
        std::optional<std::filesystem::path> configHome;
        // none: no portal is asked.
        std::shared_ptr<PortalColorScheme> portal;
        // Told, on the main thread during a check, why the portal gives no answer: once per
        // distinct cause.
        std::function<void(const std::string&)> onPortalFailure;
    };
    // The player's desktop: the process environment and the session bus's portal.
    DesktopNightMode();
    explicit DesktopNightMode(Options options);

    bool IsDarkMode() override;
    NightModeAnswers Answers();
    void SetPortalFailureListener(std::function<void(const std::string&)> listener) {
        options_.onPortalFailure = std::move(listener);
    }

private:
    std::optional<bool> GtkSettingsAnswer();

    void NotePortalFailure();

    Options options_;
    unsigned notedRevision_ = 0;
    std::string notedFailure_;
    struct CachedFile {
        std::filesystem::path path;
        std::filesystem::file_time_type written{};
        bool exists = false;
        std::optional<bool> answer;
    };
    CachedFile files_[2];
};

}  // namespace bm
