/*
 * Appends each analytics call to a file as one JSON line, with the public methods all going
 * through Append. The user id is held in memory and put on each line, so it applies to lines
 * written after it is set.
 */
#include "platform/local_analytics.h"

#include "engine/clock.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace bm {

void LocalAnalytics::SetUserId(const std::string& userId) {
    // Kept even while collection is off, so lines written later still carry it.
    userId_ = userId;
    Append("userId", userId, nullptr);
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Append("userProperty", name, &value);
}

void LocalAnalytics::LogEvent(const std::string& name) {
    Append("event", name, nullptr);
}

void LocalAnalytics::Append(const std::string& type, const std::string& name, const std::string* value) {
    if (!enabled_) return;
    nlohmann::ordered_json line;
    line["time"] = clock_.UnixSeconds();
    line["type"] = type;
    line["name"] = name;
    if (value != nullptr) line["value"] = *value;
    line["userId"] = userId_;
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Texts typed by the player may hold invalid UTF-8; they are written with replacements.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first brings a buffered write error to light before the stream is tested.
    out.flush();
    if (!out) ++failedWrites_;
}

}  // namespace bm
