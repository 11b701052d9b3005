#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bm {

class HttpClient;
class Log;
class MainThreadQueue;

// What a read found: the raw JSON of the node ("null" when it holds nothing), or why it failed.
struct DatabaseSnapshot {
    bool ok = false;
    std::string json;
    std::string error;
};

// The shared JSON database of the online services (pending invitation rewards). A path is one
// or more segments of letters, digits, '_' and '-' joined by '/'; any other path is refused
// before anything is sent, so text from outside never picks what is addressed. Reads answer on
// the main thread; writes and removals are not awaited (a failure is logged, once for a run of
// failures).
class RealtimeDatabase {
public:
    virtual ~RealtimeDatabase() = default;
    // False for the default: no database configured, nothing ever leaves the machine.
    virtual bool Configured() const = 0;
    virtual void Read(std::string_view path, std::function<void(DatabaseSnapshot)> done) = 0;
    virtual void Write(std::string_view path, std::string json) = 0;
    virtual void Remove(std::string_view path) = 0;
};

// No database: reads fail with "no invitation database is configured" (answered at once),
// writes and removals do nothing.
class NoRealtimeDatabase final : public RealtimeDatabase {
public:
    bool Configured() const override { return false; }
    void Read(std::string_view path, std::function<void(DatabaseSnapshot)> done) override;
    void Write(std::string_view, std::string) override {}
    void Remove(std::string_view) override {}
};

// Segments of [A-Za-z0-9_-] joined by single '/'.
bool IsDatabasePath(std::string_view path);

// A database base address: https, or plain http to 127.0.0.1, localhost or [::1] only; a host
// and no user name, query or fragment. False with the reason otherwise.
bool CheckDatabaseAddress(std::string_view url, std::string& problem);

// The REST JSON database at baseUrl: GET, PUT and DELETE of BASE/PATH.json through the game's
// HTTP client (a worker thread; TLS verified; no redirects; the time-out). An empty address
// gives NoRealtimeDatabase; a refused one too, with the refusal logged as a warning. Deleting
// the database drops every answer still on its way.
std::unique_ptr<RealtimeDatabase> MakeRealtimeDatabase(const std::string& baseUrl, HttpClient* http,
                                                       MainThreadQueue& queue, Log& log, double timeoutSeconds = 10.0);

}  // namespace bm
