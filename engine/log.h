#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace bm {

enum class LogLevel { Information, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's log: stderr and optionally a file, three levels. Every scene gets one; tests
// attach a LogCapture to read what was logged.
class Log {
public:
    // A log that writes nowhere but its captures (for tests and benchmarks).
    Log();
    // A log writing to stderr (when toStderr) and to filePath (when not empty).
    Log(bool toStderr, const std::string& filePath);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text);
    void Warning(std::string_view text);
    void Error(std::string_view text);
    // Logs the exception's message and, when it carries one (GameError), its stack trace.
    void Error(const std::exception& error);
    void Error(std::string_view context, const std::exception& error);

    void Write(LogLevel level, std::string_view text);

    friend class LogCapture;

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::mutex captureMutex_;
    std::vector<class LogCapture*> captures_;
};

// Records every line written to a log while it lives. Writers on other threads are safe
// against Contains, Count and Clear; read Lines() only once those writers are done.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    Log& log_;
    std::vector<LogLine> lines_;
};

}  // namespace bm
