/*
 * Stores, reads and deletes JSON nodes over HTTP, one request per call. MakeRealtimeDatabase
 * checks the configured address and chooses between RestDatabase and NoRealtimeDatabase.
 * RestDatabase checks each path first and then goes through Start, which builds the request, keeps
 * the transfer and gives the HTTP client a handler together with the queue. The handlers hold a
 * weak pointer to alive_, so an answer that outlives the database touches nothing.
 */
#include "platform/realtime_database.h"

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "platform/browser.h"
#include "platform/http_client.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace bm {

namespace {

// A whole node of pending invitations; a single record is far smaller.
constexpr std::size_t kMaxAnswerBytes = std::size_t{1024} * 1024;

bool IsSegmentCharacter(char c) {
    // The cast is needed because isalnum is undefined for negative values, which bytes above 0x7F
    // are where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

class RestDatabase final : public RealtimeDatabase {
public:
    RestDatabase(std::string baseUrl, HttpClient& http, MainThreadQueue& queue, Log& log, double timeoutSeconds)
        : base_(std::move(baseUrl)), http_(http), queue_(queue), log_(log), timeoutSeconds_(timeoutSeconds) {
        while (!base_.empty() && base_.back() == '/') base_.pop_back();
    }
    ~RestDatabase() override {
        // A handler that still runs after this is stopped by its own test of alive_, which ends
        // with the members.
        for (const auto& transfer : transfers_) transfer->Cancel();
    }

    bool Configured() const override { return true; }

    void Read(std::string_view path, std::function<void(DatabaseSnapshot)> done) override {
        if (!IsDatabasePath(path)) {
            // The refusal goes through the queue, as answers do, instead of calling done from
            // here.
            queue_.Post([done = std::move(done)] { done({false, "", "not a database path"}); });
            return;
        }
        // The body is handed over even when the request failed, so a caller has to look at ok
        // before it uses json.
        Start("GET", path, "", [done = std::move(done)](HttpResponse response) {
            DatabaseSnapshot snapshot;
            snapshot.ok = response.ok;
            snapshot.json = std::move(response.body);
            snapshot.error = std::move(response.error);
            done(std::move(snapshot));
        });
    }

    void Write(std::string_view path, std::string json) override {
        // With an empty handler the outcome reaches only the log, in Start.
        if (!Refused(path, "write")) Start("PUT", path, std::move(json), {});
    }

    void Remove(std::string_view path) override {
        if (!Refused(path, "removal")) Start("DELETE", path, "", {});
    }

private:
    // True when the request must not be sent. The warning names the operation but not the path.
    bool Refused(std::string_view path, const char* what) {
        if (IsDatabasePath(path)) return false;
        log_.Warning(std::string("Invitation database: ") + what + " of a malformed path refused");
        return true;
    }

    std::string Address(std::string_view path) const {
        std::string address = base_;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            address += "/" + PercentEncode(path.substr(start, slash - start));
            start = slash + 1;
        }
        return address + ".json";
    }

    // Reads hand their answer on; writes and removals only report a failure, once for a run of
    // them (an unreachable database would otherwise fill the log).
    void Start(const char* method, std::string_view path, std::string body, std::function<void(HttpResponse)> done) {
        HttpRequest request;
        request.url = Address(path);
        request.method = method;
        request.body = std::move(body);
        request.timeoutSeconds = timeoutSeconds_;
        request.maxBodyBytes = kMaxAnswerBytes;
        request.allowFiles = false;
        // A redirect would take the request to an address that CheckDatabaseAddress has not seen.
        request.followRedirects = false;
        // A count of one means that only this list still holds the transfer. The list is trimmed
        // when the next request starts, not when an answer arrives.
        std::erase_if(transfers_,
                      [](const std::shared_ptr<HttpTransfer>& transfer) { return transfer.use_count() == 1; });
        // The handler gets a weak pointer because a shared one would keep the flag alive by
        // itself, and expired() would not turn true.
        std::weak_ptr<bool> alive = alive_;
        transfers_.push_back(http_.Send(request, queue_,
                                        [this, alive, what = std::string(method) + " " + std::string(path),
                                         done = std::move(done)](HttpResponse response) {
                                            // This has to come first: once the database is
                                            // deleted, this dangles and neither failing_ nor log_
                                            // may be touched.
                                            if (alive.expired()) return;
                                            if (response.ok) {
                                                failing_ = false;
                                            } else if (!failing_) {
                                                // Reads, writes and removals share the flag. Three
                                                // failures in a row give one warning; after a
                                                // success the next failure is logged again.
                                                failing_ = true;
                                                log_.Warning("Invitation database: " + what +
                                                             " failed: " + response.error);
                                            }
                                            // Calling an empty std::function throws, and writes
                                            // and removals pass one.
                                            if (done) done(std::move(response));
                                        }));
    }

    std::string base_;
    HttpClient& http_;
    MainThreadQueue& queue_;
    Log& log_;
    double timeoutSeconds_;
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;
    // Only the lifetime of this flag matters, not its value: it ends with the database.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool failing_ = false;
};

}  // namespace

void NoRealtimeDatabase::Read(std::string_view, std::function<void(DatabaseSnapshot)> done) {
    // done runs before Read returns, so a caller must have its own state ready before the call.
    done({false, "", "no invitation database is configured"});
}

// segmentStart is true while the current segment has no character yet. So "/a" fails at its first
// slash, "a//b" at the second and "a/" at the final test. A dot is no segment character, which
// rules out "..". The longest path accepted has 256 bytes.
bool IsDatabasePath(std::string_view path) {
    if (path.empty() || path.size() > 256) return false;
    bool segmentStart = true;
    for (const char c : path) {
        if (c == '/') {
            if (segmentStart) return false;
            segmentStart = true;
        } else if (IsSegmentCharacter(c)) {
            segmentStart = false;
        } else {
            return false;
        }
    }
    return !segmentStart;
}

bool CheckDatabaseAddress(std::string_view url, std::string& problem) {
    const std::string lower = Lower(url);
    bool plain = false;
    std::size_t authorityStart = 0;
    if (lower.starts_with("https://")) {
        authorityStart = 8;
    } else if (lower.starts_with("http://")) {
        authorityStart = 7;
        plain = true;
    } else {
        problem = "the address must start with https://";
        return false;
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            problem = "the address holds a blank or a control character";
            return false;
        }
    }
    if (lower.find_first_of("?#") != std::string::npos) {
        problem = "the address may not carry a query or a fragment";
        return false;
    }
    const std::size_t authorityEnd = std::min(lower.find('/', authorityStart), lower.size());
    const std::string authority = lower.substr(authorityStart, authorityEnd - authorityStart);
    // This must come before the host is cut at a colon: "localhost:x@other" would yield
    // "localhost" there, although the host addressed is "other".
    if (authority.find('@') != std::string::npos) {
        problem = "the address may not carry a user name";
        return false;
    }
    std::string host = authority;
    if (host.starts_with("[")) {
        // An IPv6 address holds colons itself, so it is cut after the bracket: "[::1]:8080" gives
        // "[::1]". Without a closing bracket the whole text stays and matches none of the local
        // names.
        host = host.substr(0, host.find(']') == std::string::npos ? host.size() : host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        problem = "the address names no host";
        return false;
    }
    // Whole names are compared, so "localhost.example" does not pass for localhost.
    if (plain && host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
        problem = "plain http is only for 127.0.0.1 and localhost; use https://";
        return false;
    }
    return true;
}

// The client, the queue and the log are kept by reference and must outlive the database returned.
// An empty address returns without a warning, since nothing was configured.
std::unique_ptr<RealtimeDatabase> MakeRealtimeDatabase(const std::string& baseUrl, HttpClient* http,
                                                       MainThreadQueue& queue, Log& log, double timeoutSeconds) {
    if (baseUrl.empty()) return std::make_unique<NoRealtimeDatabase>();
    std::string problem;
    if (http == nullptr) {
        problem = "no HTTP client";
    } else if (CheckDatabaseAddress(baseUrl, problem)) {
        return std::make_unique<RestDatabase>(baseUrl, *http, queue, log, timeoutSeconds);
    }
    log.Warning("Configuration: [services] invitation_database_url not used (" + problem +
                "); invitations stay on this machine");
    return std::make_unique<NoRealtimeDatabase>();
}

}  // namespace bm
