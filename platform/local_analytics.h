#pragma once

#include "platform/analytics.h"

#include <filesystem>
#include <string>

namespace bm {

class Clock;

// The desktop's analytics: every event and user property is appended as one JSON line
// ({"time":..., "type":"event", "name":..., "userId":...}) to a file in the data folder,
// by default "analytics.jsonl". Nothing leaves the machine. A file that cannot be written
// loses the line; the game goes on.
class LocalAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    LocalAnalytics(std::filesystem::path file, const Clock& clock) : file_(std::move(file)), clock_(clock) {}

    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;

    const std::filesystem::path& File() const { return file_; }
    // Lines that could not be written.
    int FailedWrites() const { return failedWrites_; }

private:
    void Append(const std::string& type, const std::string& name, const std::string* value);

    std::filesystem::path file_;
    const Clock& clock_;
    bool enabled_ = true;
    std::string userId_;
    int failedWrites_ = 0;
};

}  // namespace bm
