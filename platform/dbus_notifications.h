#pragma once

#include "platform/notifications.h"

#include <string>

struct DBusConnection;

namespace bm {

// Shows a notification through the desktop's notification service, org.freedesktop.Notifications
// on the session bus (libdbus-1): Notify with the application name "Brightmill", the title as
// summary and the text, its markup characters escaped, as body. The call is sent without waiting
// for its answer. False when there is no bus, no service or a text is not UTF-8.
class DbusNotificationPresenter final : public NotificationPresenter {
public:
    // address: a bus address; "" for the session bus the environment names.
    explicit DbusNotificationPresenter(std::string address = "");
    ~DbusNotificationPresenter() override;
    DbusNotificationPresenter(const DbusNotificationPresenter&) = delete;
    DbusNotificationPresenter& operator=(const DbusNotificationPresenter&) = delete;

    bool Show(const std::string& title, const std::string& text) override;

private:
    bool Connect();

    std::string address_;
    DBusConnection* connection_ = nullptr;
    bool failed_ = false;
};

// Shows through the first presenter, or the second when the first cannot.
class FallbackNotificationPresenter final : public NotificationPresenter {
public:
    FallbackNotificationPresenter(NotificationPresenter& first, NotificationPresenter& second)
        : first_(first), second_(second) {}
    bool Show(const std::string& title, const std::string& text) override {
        return first_.Show(title, text) || second_.Show(title, text);
    }

private:
    NotificationPresenter& first_;
    NotificationPresenter& second_;
};

// The markup a notification body may carry, escaped: & < > as entities.
std::string EscapeNotificationMarkup(const std::string& text);

}  // namespace bm
