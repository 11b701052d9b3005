/*
 * Decides whether the desktop wants a dark look by gathering up to four optional answers and
 * taking the first one given. One comes from a worker thread that asks the desktop portal over its
 * own D-Bus connection and then listens for changes, sharing its result through atomics and a
 * failure text under a mutex. The others are read on the calling thread at each query: two
 * environment variables and the GTK settings files, which are parsed again only when their write
 * time changes. Portal failures reach the callback from the querying thread, not from the worker.
 */
#include "platform/desktop_night_mode.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace bm {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
// The longest one dispatch step waits, and so about how long the worker's loops take to notice
// stop_.
constexpr int kDispatchMilliseconds = 100;

// Carriage returns count as blanks, so files with CRLF line ends parse the same. Text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// An unknown spelling gives no answer rather than false, so the caller can keep what it had.
std::optional<bool> ParseFlag(std::string_view value) {
    if (value == "1" || value == "true" || value == "TRUE" || value == "True" || value == "yes") return true;
    if (value == "0" || value == "false" || value == "FALSE" || value == "False" || value == "no") return false;
    return std::nullopt;
}

// A number inside any depth of variants (ReadOne answers v(u), the older Read v(v(u))).
std::optional<std::uint32_t> ReadNumber(DBusMessageIter* iter) {
    // Each variant is opened and its content read by the same function: v(v(u)) holding 1 recurses
    // twice and returns 1.
    switch (dbus_message_iter_get_arg_type(iter)) {
    case DBUS_TYPE_VARIANT: {
        DBusMessageIter inner;
        dbus_message_iter_recurse(iter, &inner);
        return ReadNumber(&inner);
    }
    case DBUS_TYPE_UINT32: {
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(iter, &value);
        return value;
    }
    case DBUS_TYPE_INT32: {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(iter, &value);
        // A negative number has no unsigned counterpart; the cast would turn -1 into 4294967295.
        return value < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(value));
    }
    default: return std::nullopt;
    }
}

std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return address;
    }
    // Where systemd puts the user's bus when the variable is not passed on.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        std::error_code error;
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        // The error_code overload keeps an unreadable directory from throwing; it counts as no
        // socket there.
        if (std::filesystem::exists(socket, error)) return "unix:path=" + socket.string();
    }
    return {};
}

// Frees the error on each way out of Run. One object can serve several calls in turn, because
// libdbus wants the error unset on entry and a successful call leaves it so.
struct ErrorText {
    DBusError error;
    ErrorText() { dbus_error_init(&error); }
    ~ErrorText() { dbus_error_free(&error); }
    ErrorText(const ErrorText&) = delete;
    ErrorText& operator=(const ErrorText&) = delete;
    std::string Describe() const {
        return std::string(error.name != nullptr ? error.name : "error") + ": " +
               (error.message != nullptr ? error.message : "");
    }
};

}  // namespace

// The order of the list is the order of precedence, and an answer of false ends the search just as
// true does. With environment empty, portal false and gtkSettings true, the result is false.
bool ResolveNightMode(const NightModeAnswers& answers) {
    for (const auto& answer : {answers.environment, answers.portal, answers.gtkTheme, answers.gtkSettings}) {
        if (answer) return *answer;
    }
    return false;
}

// A theme that is set but lacks the suffix answers false, not nothing, so it overrides the
// settings files: "Adwaita:dark" gives true, "Adwaita" gives false.
std::optional<bool> GtkThemeIsDark(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string_view theme(value);
    return theme.size() >= 5 && theme.substr(theme.size() - 5) == ":dark";
}

// Walks the text line by line and heeds the key only inside [Settings]. With "= 1" on one line and
// "= 0" on a later one the answer is false; a later value that ParseFlag does not know leaves the
// earlier answer standing.
std::optional<bool> ParseGtkSettings(std::string_view text) {
    bool inSettings = false;
    std::optional<bool> answer;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; the text is then emptied, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        if (!inSettings) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (Trim(line.substr(0, equals)) != "gtk-application-prefer-dark-theme") continue;
        // The last line wins, as GTK reads the file.
        if (const auto flag = ParseFlag(Trim(line.substr(equals + 1)))) answer = flag;
    }
    return answer;
}

// Other values, 0 among them, state no preference and leave the decision to the sources further
// down.
std::optional<bool> PortalColorSchemeIsDark(std::uint32_t value) {
    if (value == 1) return true;
    if (value == 2) return false;
    return std::nullopt;
}

// ------------------------------------------------------------------------------- the portal

PortalColorScheme::PortalColorScheme(std::string busAddress, std::chrono::milliseconds timeout) {
    // Sets up libdbus's locks before the worker starts to use the library beside other threads.
    dbus_threads_init_default();
    worker_ = std::thread([this, address = std::move(busAddress), timeout]() mutable { Run(std::move(address), timeout); });
}

// The worker uses this object's members, so it must be joined before they are destroyed.
PortalColorScheme::~PortalColorScheme() {
    stop_.store(true, std::memory_order_release);
    if (worker_.joinable()) worker_.join();
}

std::optional<bool> PortalColorScheme::Answer() const {
    const int answer = answer_.load(std::memory_order_acquire);
    // Negative means no answer: the portal has given none, or its latest value states no
    // preference.
    if (answer < 0) return std::nullopt;
    return answer == 1;
}

std::string PortalColorScheme::Failure() const {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

// Stores the text before raising the revision, so a reader who sees the new revision finds this
// text or a later one.
void PortalColorScheme::SetFailure(std::string why) {
    {
        std::lock_guard lock(failureMutex_);
        failure_ = std::move(why);
    }
    failureRevision_.fetch_add(1, std::memory_order_acq_rel);
}

void PortalColorScheme::Run(std::string busAddress, std::chrono::milliseconds timeout) {
    // Marks the first enquiry as finished, whether or not it succeeded. The failure text is stored
    // before settled_, so whoever sees the flag set can already read the reason.
    const auto settle = [this](std::string failure) {
        if (!failure.empty()) SetFailure(std::move(failure));
        settled_.store(true, std::memory_order_release);
    };
    if (busAddress.empty()) busAddress = SessionBusAddress();
    if (busAddress.empty()) return settle("no session bus");
    ErrorText error;
    DBusConnection* connection = dbus_connection_open_private(busAddress.c_str(), &error.error);
    if (connection == nullptr) return settle(error.Describe());
    const auto close = [connection] {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    };
    // By default libdbus may end the process when a bus connection drops.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    if (!dbus_bus_register(connection, &error.error)) {
        close();
        return settle(error.Describe());
    }

    // Used for both the first reply and later signals. Storing -1 for a value without preference
    // clears an earlier dark or light answer, so the other sources count again.
    const auto takeValue = [this](DBusMessageIter* value) {
        const auto number = ReadNumber(value);
        const auto dark = number ? PortalColorSchemeIsDark(*number) : std::nullopt;
        answer_.store(dark ? (*dark ? 1 : 0) : -1, std::memory_order_release);
    };
    struct Filter {
        // libdbus takes a plain function and a data pointer, so the object's handler arrives
        // through data. Signals of other kinds are passed on; a SettingChanged with an unexpected
        // layout is swallowed without touching the answer.
        static DBusHandlerResult Handle(DBusConnection*, DBusMessage* message, void* data) {
            if (!dbus_message_is_signal(message, kSettingsInterface, "SettingChanged")) {
                return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
            }
            DBusMessageIter iter;
            const char* group = nullptr;
            const char* key = nullptr;
            if (!dbus_message_iter_init(message, &iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) {
                return DBUS_HANDLER_RESULT_HANDLED;
            }
            dbus_message_iter_get_basic(&iter, &group);
            if (!dbus_message_iter_next(&iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) {
                return DBUS_HANDLER_RESULT_HANDLED;
            }
            dbus_message_iter_get_basic(&iter, &key);
            // Checked here as well as in the match rule, since a filter sees each message that
            // arrives on the connection.
            if (std::string_view(group) == kAppearance && std::string_view(key) == kColorScheme &&
                dbus_message_iter_next(&iter)) {
                (*static_cast<std::function<void(DBusMessageIter*)>*>(data))(&iter);
            }
            return DBUS_HANDLER_RESULT_HANDLED;
        }
    };
    // The filter keeps the address of this local, so it must outlive the registration; the filter
    // is removed at the end of Run before this goes out of scope.
    std::function<void(DBusMessageIter*)> onChange = takeValue;
    dbus_connection_add_filter(connection, &Filter::Handle, &onChange, nullptr);
    // Subscribes before the first read, so a change made between the two is not missed. Without an
    // error argument the call does not wait for the bus to confirm.
    dbus_bus_add_match(connection,
                       "type='signal',interface='org.freedesktop.portal.Settings',member='SettingChanged',"
                       "arg0='org.freedesktop.appearance',arg1='color-scheme'",
                       nullptr);

    // ReadOne first; a portal older than it answers Read.
    std::string failure;
    for (const char* method : {"ReadOne", "Read"}) {
        DBusMessage* call = dbus_message_new_method_call(kPortalService, kPortalPath, kSettingsInterface, method);
        const char* group = kAppearance;
        const char* key = kColorScheme;
        dbus_message_append_args(call, DBUS_TYPE_STRING, &group, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
        DBusPendingCall* pending = nullptr;
        const bool sent = dbus_connection_send_with_reply(connection, call, &pending, static_cast<int>(timeout.count()));
        dbus_message_unref(call);
        // On a closed connection the send can report success and still leave pending null, so both
        // are checked.
        if (!sent || pending == nullptr) {
            failure = "the bus refused the call";
            break;
        }
        // Dispatching in short steps keeps the worker ready to stop while the portal thinks;
        // the time limit is kept here, as dispatching alone runs no timeouts.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The limit applies to each method separately: with a timeout of 1000 ms, a slow ReadOne
        // followed by Read can take about 2000 ms. A step already under way may overrun it by up
        // to 100 ms.
        while (!dbus_pending_call_get_completed(pending) && !stop_.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < deadline) {
            if (!dbus_connection_read_write_dispatch(connection, kDispatchMilliseconds)) break;
        }
        // Stealing the reply makes this code its owner, hence the unref on each path below.
        DBusMessage* reply = dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending) : nullptr;
        // Cancelling makes libdbus ignore an answer that comes in after the limit.
        if (reply == nullptr) dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        if (reply == nullptr) {
            failure = "the portal did not reply within " + std::to_string(timeout.count()) + " ms";
            break;
        }
        if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
            const std::string name = dbus_message_get_error_name(reply) != nullptr ? dbus_message_get_error_name(reply) : "";
            dbus_message_unref(reply);
            failure = name;
            // Only an unknown ReadOne leads to a second try. The stored error name is cleared if
            // Read then succeeds, and replaced if it fails too.
            if (name == DBUS_ERROR_UNKNOWN_METHOD && std::string_view(method) == "ReadOne") continue;
            break;
        }
        DBusMessageIter iter;
        if (dbus_message_iter_init(reply, &iter)) takeValue(&iter);
        dbus_message_unref(reply);
        failure.clear();
        break;
    }
    // Even after a failed read the worker goes on listening, so a later change signal can still
    // supply an answer.
    settle(failure);
    // Then follows the desktop's changes until the program ends.
    while (!stop_.load(std::memory_order_acquire)) {
        // False means the connection is gone. The last stored answer stays in force, and only the
        // failure is recorded.
        if (!dbus_connection_read_write_dispatch(connection, kDispatchMilliseconds)) {
            SetFailure("the session bus went away");
            break;
        }
    }
    // Removal needs the same function and data pointer that were registered.
    dbus_connection_remove_filter(connection, &Filter::Handle, &onChange);
    close();
}

// --------------------------------------------------------------------------- the desktop's answer

DesktopNightMode::DesktopNightMode()
    : DesktopNightMode(Options{[](const char* name) { return std::getenv(name); }, std::nullopt,
                               std::make_shared<PortalColorScheme>()}) {}

DesktopNightMode::DesktopNightMode(Options options) : options_(std::move(options)) {
    // The lookup must be filled in first, as the folder search below already uses it.
    if (!options_.getenv) options_.getenv = [](const char* name) { return std::getenv(name); };
    if (!options_.configHome) {
        const char* config = options_.getenv("XDG_CONFIG_HOME");
        const char* home = options_.getenv("HOME");
        // A set but empty variable counts as unset. With neither variable usable, configHome stays
        // empty and the settings files are not consulted.
        if (config != nullptr && *config != '\0') {
            options_.configHome = std::filesystem::path(config);
        } else if (home != nullptr && *home != '\0') {
            options_.configHome = std::filesystem::path(home) / ".config";
        }
    }
    if (options_.configHome) {
        files_[0].path = *options_.configHome / "gtk-3.0" / "settings.ini";
        files_[1].path = *options_.configHome / "gtk-4.0" / "settings.ini";
    }
}

NightModeAnswers DesktopNightMode::Answers() {
    NightModeAnswers answers;
    // Values other than "dark" and "light" leave this answer open, so a misspelt setting falls
    // through to the portal.
    if (const char* scheme = options_.getenv("BRIGHTMILL_COLOR_SCHEME")) {
        const std::string_view value(scheme);
        if (value == "dark") answers.environment = true;
        if (value == "light") answers.environment = false;
    }
    if (options_.portal) {
        answers.portal = options_.portal->Answer();
        NotePortalFailure();
    }
    answers.gtkTheme = GtkThemeIsDark(options_.getenv("GTK_THEME"));
    answers.gtkSettings = GtkSettingsAnswer();
    return answers;
}

// Asks anew at each call, so a changed setting shows at the next one without any notice.
bool DesktopNightMode::IsDarkMode() { return ResolveNightMode(Answers()); }

// Reports each new failure once, on the caller's thread. Needs options_.portal to be set, which
// Answers checks.
void DesktopNightMode::NotePortalFailure() {
    const unsigned revision = options_.portal->FailureRevision();
    // Without a callback the revision is not marked as noted, so the failure stays pending.
    if (revision == notedRevision_ || !options_.onPortalFailure) return;
    notedRevision_ = revision;
    std::string failure = options_.portal->Failure();
    // The text can be newer than the revision read above. The next call then sees a new revision
    // with the same text, and this comparison prevents a second report.
    if (failure.empty() || failure == notedFailure_) return;
    notedFailure_ = failure;
    options_.onPortalFailure(failure);
}

// The gtk-3.0 file comes first; the gtk-4.0 file is asked only when the first is missing or gives
// no answer.
std::optional<bool> DesktopNightMode::GtkSettingsAnswer() {
    if (!options_.configHome) return std::nullopt;
    for (CachedFile& cached : files_) {
        const std::filesystem::path& path = cached.path;
        std::error_code error;
        const auto written = std::filesystem::last_write_time(path, error);
        if (error) {
            // Forgetting the file forces a fresh parse when it reappears, even with the old write
            // time.
            cached.exists = false;
            cached.answer.reset();
            continue;
        }
        if (!cached.exists || cached.written != written) {
            std::ifstream in(path);
            std::ostringstream text;
            text << in.rdbuf();
            // Keeps the time taken before reading, so a write during the read can still show up as
            // a difference at the next call.
            cached.written = written;
            cached.exists = true;
            cached.answer = ParseGtkSettings(text.str());
        }
        if (cached.answer) return cached.answer;
    }
    return std::nullopt;
}

}  // namespace bm
