#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bm {

class Log;
class UserTimerReminders;

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

// A reminder the device shows at its fire time (Unix seconds), on a channel, under an explicit
// id: a new one with the same id replaces the pending one.
struct LocalNotification {
    std::int32_t id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::int64_t fireTime = 0;
};

// The device's local notification service.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Send(const LocalNotification& notification) = 0;
    virtual void Cancel(std::int32_t id) = 0;
    // Shows what is due at `now` when the service is the game's own (the desktop's); a
    // device service shows its notifications by itself.
    virtual std::size_t FireDue(std::int64_t /*now*/) { return 0; }
};

// Shows a due notification on the desktop; false when it could not.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual bool Show(const std::string& title, const std::string& text) = 0;
};

// Runs `notify-send TITLE TEXT` (found on PATH, started without a shell, the texts as plain
// arguments) when the program is there; otherwise shows nothing. The game never waits for it:
// finished runs are collected at the next call and at the end.
class NotifySendPresenter final : public NotificationPresenter {
public:
    NotifySendPresenter() = default;
    NotifySendPresenter(const NotifySendPresenter&) = delete;
    NotifySendPresenter& operator=(const NotifySendPresenter&) = delete;
    ~NotifySendPresenter() override;
    bool Show(const std::string& title, const std::string& text) override;

private:
    void CollectFinished(bool wait);
    std::vector<int> running_;
};

// The desktop's notifications while the game runs: pending reminders are kept by id, and
// FireDue shows (and logs) those whose time has come.
class DesktopNotifications final : public LocalNotifications {
public:
    DesktopNotifications(Log& log, NotificationPresenter* presenter) : log_(log), presenter_(presenter) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const LocalNotification& notification) override;
    void Cancel(std::int32_t id) override;
    // Shows every pending reminder due at `now` and forgets it; returns how many.
    std::size_t FireDue(std::int64_t now) override;

    // When the game is closed its pending reminders go to user timers (platform/user_timers.h);
    // none keeps them only while the game runs.
    void SetClosedGameTimers(UserTimerReminders* timers) { timers_ = timers; }
    // The game is closing: every pending reminder is left to a user timer; returns how many.
    std::size_t HandOverPending(std::int64_t now);

    const std::map<std::int32_t, LocalNotification>& Pending() const { return pending_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

private:
    Log& log_;
    NotificationPresenter* presenter_;
    UserTimerReminders* timers_ = nullptr;
    std::vector<NotificationChannel> channels_;
    std::map<std::int32_t, LocalNotification> pending_;
};

}  // namespace bm
