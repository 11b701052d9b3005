/*
 * Keeps reminders in a map by id until they are shown or cancelled. FireDue logs each due one,
 * passes it to the presenter if there is one, and drops it. The notify-send presenter starts a
 * child process for each message and remembers its process id, so that a later call can collect
 * it. HandOverPending offers what is still in the map to the user timers.
 */
#include "platform/notifications.h"

#include "engine/log.h"
#include "platform/program_path.h"
#include "platform/user_timers.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace bm {

// Waits for the children still listed, so destruction can take as long as the slowest of them.
NotifySendPresenter::~NotifySendPresenter() { CollectFinished(true); }

void NotifySendPresenter::CollectFinished(bool wait) {
    std::vector<int> stillRunning;
    for (const int child : running_) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running. A collected child gives its id and a
        // failure gives -1; both leave the list.
        if (waitpid(child, &status, wait ? 0 : WNOHANG) == 0) stillRunning.push_back(child);
    }
    running_ = std::move(stillRunning);
}

bool NotifySendPresenter::Show(const std::string& title, const std::string& text) {
    CollectFinished(false);
    const std::string program = FindOnPath("notify-send");
    if (program.empty()) return false;
    // "--" ends the options, so a text starting with "-" is still shown as text.
    std::string appName = "--app-name=Brightmill";
    std::string endOfOptions = "--";
    std::string titleArgument = title;
    std::string textArgument = text;
    std::string programArgument = program;
    // posix_spawn takes pointers to non-const char, hence the local string copies, and needs the
    // closing null pointer.
    char* argv[] = {programArgument.data(), appName.data(), endOfOptions.data(), titleArgument.data(),
                    textArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    running_.push_back(child);
    return true;
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    const auto same = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (same != channels_.end()) {
        *same = channel;
    } else {
        channels_.push_back(channel);
    }
}

void DesktopNotifications::Send(const LocalNotification& notification) {
    pending_[notification.id] = notification;
    log_.Info("Reminder " + std::to_string(notification.id) + " due at " + std::to_string(notification.fireTime));
}

void DesktopNotifications::Cancel(std::int32_t id) { pending_.erase(id); }

std::size_t DesktopNotifications::FireDue(std::int64_t now) {
    std::size_t fired = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A fire time equal to now is already due.
        if (it->second.fireTime > now) {
            ++it;
            continue;
        }
        log_.Info("Notification: " + it->second.title + " - " + it->second.text);
        if (presenter_ != nullptr) presenter_->Show(it->second.title, it->second.text);
        // Erasing invalidates this iterator, so the loop goes on from the one erase returns.
        it = pending_.erase(it);
        ++fired;
    }
    return fired;
}

}  // namespace bm

namespace bm {

std::size_t DesktopNotifications::HandOverPending(std::int64_t now) {
    if (timers_ == nullptr) return 0;
    std::size_t scheduled = 0;
    for (const auto& [id, notification] : pending_) {
        // Counts only the reminders the timers accepted; the map itself is left unchanged.
        if (timers_->Schedule(notification, now)) ++scheduled;
    }
    return scheduled;
}

}  // namespace bm
