/*
 * Send stores each request with its callback and a cancel flag that the returned transfer shares.
 * Answer takes requests out oldest first and posts the callback to the queue given with the
 * request, so the callback runs when that queue is worked off and not inside Answer. AnswerBody
 * and Fail build the common responses and pass them to Answer.
 */
#pragma once

// An HTTP client for rule tests: requests wait until the test answers them, and the answer is
// posted to the request's main-thread queue like the real client's.

#include "engine/main_thread_queue.h"
#include "platform/http_client.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace bm::test {

class FakeHttpClient final : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        MainThreadQueue* queue = nullptr;
        std::function<void(HttpResponse)> done;
        // Shared with the Transfer, so Cancel still reaches the request after Answer has moved it
        // out of the deque, and a transfer may outlive its entry.
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    };

    std::shared_ptr<HttpTransfer> Send(const HttpRequest& request, MainThreadQueue& queue,
                                       std::function<void(HttpResponse)> done) override {
        pending.push_back({request, &queue, std::move(done)});
        ++started;
        return std::make_shared<Transfer>(pending.back().cancelled);
    }
    std::size_t Outstanding() const override { return pending.size(); }
    // Ignores the timeout and returns at once, since waiting could not answer anything.
    bool WaitUntilIdle(double) override { return pending.empty(); }

    // Answers the oldest request; false when none waits.
    bool Answer(HttpResponse response) {
        if (pending.empty()) return false;
        Pending next = std::move(pending.front());
        pending.pop_front();
        // A cancelled request still uses up the response and returns true, but its callback is
        // dropped.
        if (*next.cancelled) return true;
        next.queue->Post([done = std::move(next.done), response = std::move(response)] { done(response); });
        return true;
    }
    bool AnswerBody(std::string body) {
        HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = std::move(body);
        return Answer(std::move(response));
    }
    bool Fail(std::string error = "timed out") {
        HttpResponse response;
        response.error = std::move(error);
        return Answer(std::move(response));
    }

    std::deque<Pending> pending;
    // Counts sends; answering or cancelling does not lower it.
    int started = 0;

private:
    class Transfer final : public HttpTransfer {
    public:
        explicit Transfer(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
        void Cancel() override { *cancelled_ = true; }

    private:
        std::shared_ptr<bool> cancelled_;
    };
};

}  // namespace bm::test
