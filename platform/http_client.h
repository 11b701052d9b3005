#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace bm {

class MainThreadQueue;

// One request. Addresses are http, https or file; redirects go to http and https only.
struct HttpRequest {
    std::string url;
    double timeoutSeconds = 10.0;
    // A body beyond this many bytes fails the request.
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    // "GET", "PUT", "POST" or "DELETE"; a body goes with PUT and POST, as contentType.
    std::string method = "GET";
    std::string body;
    std::string contentType = "application/json";
    // A service's REST calls take neither files nor redirects: the address is the one configured.
    bool allowFiles = true;
    bool followRedirects = true;
};

// How a request ended. `ok` only for a complete body with a 2xx status (or a file read whole);
// time-outs, partial transfers, oversized bodies and other statuses are failures.
struct HttpResponse {
    bool ok = false;
    std::int64_t status = 0;  // 0 for files and transfers that never got an answer
    std::string body;         // only when ok
    std::string error;        // why it failed
};

// A request on its way. Cancelling drops its completion (it never runs) and aborts the
// transfer as soon as the client can; the owner of a scene's requests cancels them when the
// scene goes.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    virtual void Cancel() = 0;
};

// The game's HTTP client. Transfers run off the main thread; every completion is posted to
// the given main-thread queue, so it runs between frames like all game code.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::shared_ptr<HttpTransfer> Send(const HttpRequest& request, MainThreadQueue& queue,
                                               std::function<void(HttpResponse)> done) = 0;
    // Send as a GET, whatever method the request names.
    std::shared_ptr<HttpTransfer> Get(HttpRequest request, MainThreadQueue& queue,
                                      std::function<void(HttpResponse)> done) {
        request.method = "GET";
        request.body.clear();
        return Send(request, queue, std::move(done));
    }
    // Requests started and not yet posted.
    virtual std::size_t Outstanding() const = 0;
    // Blocks until nothing is outstanding (every completion posted) or the seconds have passed;
    // true when nothing is outstanding. Replays use it so that a run never depends on the
    // machine's speed.
    virtual bool WaitUntilIdle(double maxSeconds) = 0;
};

// The desktop default: libcurl on one worker thread (platform/curl_http_client.cpp). Deleting
// it aborts the transfer under way and drops every completion not yet posted.
std::unique_ptr<HttpClient> MakeCurlHttpClient();

}  // namespace bm
