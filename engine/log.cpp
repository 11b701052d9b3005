/*
 * Sends each log line to the spdlog sinks, if there are any, and copies it into every attached
 * LogCapture. Captures register themselves by raw pointer, and the log's captureMutex_ guards both
 * that list and the lines inside each capture. A capture must therefore be destroyed before its
 * log.
 */
#include "engine/log.h"

#include "engine/game_error.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bm {

namespace {
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is logged as information.
    return spdlog::level::info;
}
}  // namespace

Log::Log() : logger_(std::make_shared<spdlog::logger>("brightmill")) {}

Log::Log(bool toStderr, const std::string& filePath) : logger_(std::make_shared<spdlog::logger>("brightmill")) {
    if (toStderr) logger_->sinks().push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    std::string fileProblem;
    if (!filePath.empty()) {
        try {
            const std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
            // A failure to create the folder is not reported here; opening the file then throws
            // and gives the reason.
            std::error_code ignored;
            if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
            logger_->sinks().push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath));
        } catch (const std::exception& error) {
            // The game runs on without a log file rather than failing to start.
            fileProblem = error.what();
        }
    }
    // Must come after the sinks are added, since the pattern is handed to the sinks present at
    // this moment.
    logger_->set_pattern(kPattern);
    logger_->set_level(spdlog::level::info);
    // Warnings and errors are flushed at once, while information lines may wait in a buffer until
    // then or until the destructor.
    logger_->flush_on(spdlog::level::warn);
    // Held back until now so that the warning already has the pattern and level set above.
    if (!fileProblem.empty()) Warning("Could not open the log file " + filePath + ": " + fileProblem);
}

Log::~Log() {
    try {
        logger_->flush();
    } catch (...) {
    }
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Information, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Error(const std::exception& error) {
    Write(LogLevel::Error, error.what());
    const std::string trace = StackTraceOf(error);
    if (!trace.empty()) Write(LogLevel::Error, trace);
}

void Log::Error(std::string_view context, const std::exception& error) {
    std::string text(context);
    text += ": ";
    text += error.what();
    Write(LogLevel::Error, text);
    const std::string trace = StackTraceOf(error);
    if (!trace.empty()) Write(LogLevel::Error, trace);
}

void Log::Write(LogLevel level, std::string_view text) {
    // The text goes in as an argument, not as the format, so braces in a message are printed as
    // they are.
    if (!logger_->sinks().empty()) logger_->log(ToSpdlog(level), "{}", text);
    std::lock_guard lock(captureMutex_);
    for (LogCapture* capture : captures_) capture->lines_.push_back({level, std::string(text)});
}

LogCapture::LogCapture(Log& log) : log_(log) {
    std::lock_guard lock(log_.captureMutex_);
    log_.captures_.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(log_.captureMutex_);
    // Under the lock, so no Write on another thread can still be using this pointer afterwards.
    std::erase(log_.captures_, this);
}

void LogCapture::Clear() {
    std::lock_guard lock(log_.captureMutex_);
    lines_.clear();
}

bool LogCapture::Contains(std::string_view fragment) const {
    // Takes no lock itself: Count does, and std::mutex cannot be locked twice by one thread.
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(log_.captureMutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(log_.captureMutex_);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace bm
