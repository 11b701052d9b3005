/*
 * Records analytics calls in public fields that can be read directly. The collection flag is only
 * noted: events and properties are stored whether it is on or off.
 */
#pragma once

#include "platform/analytics.h"

#include <map>
#include <string>
#include <vector>

namespace bm {

// Keeps what was logged in memory (tests, simulations).
class MemoryAnalytics final : public Analytics {
public:
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void SetUserId(const std::string& id) override { userId = id; }
    // A repeated name overwrites its earlier value, while events keeps duplicates in order.
    void SetUserProperty(const std::string& name, const std::string& value) override { userProperties[name] = value; }
    void LogEvent(const std::string& name) override { events.push_back(name); }

    bool collectionEnabled = true;
    std::string userId;
    std::map<std::string, std::string> userProperties;
    std::vector<std::string> events;
};

}  // namespace bm
