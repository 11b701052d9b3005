#pragma once

#include <string>

namespace bm {

// The analytics service of the online backend: a user id, user properties and named events
// without parameters ("opened_settings_window", ...).
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace bm
