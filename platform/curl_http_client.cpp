/*
 * Runs HTTP requests one at a time on a single worker thread, using libcurl, and hands each
 * outcome to the main thread's queue. Send wraps a request in a CurlTransfer that caller and
 * worker share; Work takes it from the deque, Perform blocks until libcurl is done, and Post
 * queues the completion. Two locks are in play: the client's guards the deque and the count, each
 * transfer's guards its queue pointer and callback. Cancelling and shutting down reach a running
 * request through atomic flags that Progress polls.
 */
#include "engine/main_thread_queue.h"
#include "platform/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace bm {

namespace {

constexpr long kMaxRedirects = 5;

// One request's shared state: the worker fills it in, Cancel drops its completion.
class CurlTransfer final : public HttpTransfer {
public:
    CurlTransfer(HttpRequest request, MainThreadQueue& queue, std::function<void(HttpResponse)> done)
        : request_(std::move(request)), queue_(&queue), done_(std::move(done)) {}

    // Once this returns, the worker no longer touches the queue or the callback. The flag also
    // stops a running transfer at the next Progress call, and one still waiting is skipped by
    // Work.
    void Cancel() override {
        const std::lock_guard lock(mutex_);
        queue_ = nullptr;
        done_ = nullptr;
        cancelled_ = true;
    }
    bool Cancelled() const { return cancelled_; }
    const HttpRequest& Request() const { return request_; }

    // Hands the response to the main thread unless cancelled meanwhile.
    void Post(HttpResponse response) {
        const std::lock_guard lock(mutex_);
        if (queue_ == nullptr || !done_) return;
        // Moving the callback out and clearing the queue pointer makes this a one-time hand-over.
        queue_->Post(
            [done = std::move(done_), response = std::move(response)]() mutable { done(std::move(response)); });
        queue_ = nullptr;
    }

private:
    HttpRequest request_;
    std::mutex mutex_;
    MainThreadQueue* queue_;
    std::function<void(HttpResponse)> done_;
    std::atomic<bool> cancelled_{false};
};

struct TransferState {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Borrowed: the flag belongs to the client and the transfer is kept alive by Work, so both
    // outlast Perform.
    const std::atomic<bool>* stopping = nullptr;
    const CurlTransfer* transfer = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    // libcurl delivers the body in pieces, so the limit is checked against the sum: with a limit
    // of 100 and 60 bytes held, a piece of 40 passes and one of 50 is refused. The flag lets
    // Perform tell this apart from other write errors.
    if (state.body.size() + bytes > state.maxBytes) {
        state.tooLarge = true;
        return 0;  // aborts the transfer
    }
    state.body.append(data, bytes);
    return bytes;
}

// A nonzero result makes libcurl abort. It calls this even while no data moves, so a stalled
// connection can be stopped too.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& state = *static_cast<TransferState*>(user);
    return (state.stopping->load() || state.transfer->Cancelled()) ? 1 : 0;
}

bool IsFileAddress(std::string_view url) {
    return url.size() >= 5 && (url.substr(0, 5) == "file:" || url.substr(0, 5) == "FILE:");
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& stopping, const CurlTransfer& transfer) {
    HttpResponse response;
    if (request.url.empty()) {
        response.error = "no address";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "curl_easy_init failed";
        return response;
    }
    TransferState state;
    state.maxBytes = request.maxBodyBytes;
    state.stopping = &stopping;
    state.transfer = &transfer;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // 2.5 seconds become 2500 ms. The same limit covers the connection phase and the whole
    // transfer.
    const auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowFiles ? "http,https,file" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Narrower than the list above: even with allowFiles, a web server cannot redirect the request
    // to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses at once when the server announces too large a size; WriteBody catches answers that
    // come without a length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // libcurl calls Progress only when this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brightmill/" BRIGHTMILL_VERSION);

    curl_slist* headers = nullptr;
    if (request.method == "PUT" || request.method == "POST") {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // The explicit size lets the body contain zero bytes. libcurl copies neither the body nor
        // the header list, so both must stay until curl_easy_perform has returned.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        // Changes just the verb; the body is still sent the way a POST sends it.
        if (request.method == "PUT") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (request.method == "DELETE") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else if (request.method != "GET") {
        curl_easy_cleanup(curl);
        response.error = "unsupported method " + request.method;
        return response;
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    response.status = status;
    // Tested first, because a refusal by WriteBody also shows up as a libcurl error, with a less
    // helpful text.
    if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (!IsFileAddress(request.url) && (status < 200 || status > 299)) {
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.ok = true;
        response.body = std::move(state.body);
    }
    return response;
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() {
        // Must come before the worker starts, as global setup is not meant to run beside other
        // libcurl use.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        worker_ = std::thread([this] { Work(); });
    }

    ~CurlHttpClient() override {
        {
            // Setting the flag under the lock keeps the worker from missing the wake-up between
            // its test and its wait. The running transfer is no longer in jobs_; it ends through
            // Progress.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            for (const auto& transfer : jobs_) transfer->Cancel();
            jobs_.clear();
        }
        wake_.notify_all();
        // The worker may still be inside libcurl, so the cleanup has to wait for it.
        worker_.join();
        curl_global_cleanup();
    }

    std::shared_ptr<HttpTransfer> Send(const HttpRequest& request, MainThreadQueue& queue,
                                       std::function<void(HttpResponse)> done) override {
        auto transfer = std::make_shared<CurlTransfer>(request, queue, std::move(done));
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(transfer);
            ++outstanding_;
        }
        wake_.notify_all();
        return transfer;
    }

    std::size_t Outstanding() const override {
        const std::lock_guard lock(mutex_);
        return outstanding_;
    }

    // False when the time runs out first. Idle means that the completions are in the main thread's
    // queue, not that they have run.
    bool WaitUntilIdle(double maxSeconds) override {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return outstanding_ == 0; });
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<CurlTransfer> transfer;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                transfer = jobs_.front();
                jobs_.pop_front();
            }
            if (!transfer->Cancelled()) {
                HttpResponse response = Perform(transfer->Request(), stopping_, *transfer);
                if (!stopping_) transfer->Post(std::move(response));
            }
            {
                const std::lock_guard lock(mutex_);
                // Counted down after Post, and for cancelled transfers as well; otherwise
                // WaitUntilIdle could return too early or wait in vain.
                --outstanding_;
            }
            idle_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<CurlTransfer>> jobs_;
    std::size_t outstanding_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace bm
