/*
 * Runs an HTTP server on its own thread and keeps each child as raw JSON text in a map. The route
 * handlers first call one shared check that records the request and may answer it with the current
 * fault, so under a fault a PUT or DELETE changes nothing. The mutex guards the children, the
 * request list and the fault, which both the test and the handlers use.
 */
#include "support/invitation_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace bm::test {

// Held by pointer, so the address stays fixed for the handlers and the thread, which capture it by
// reference.
struct InvitationServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, std::string> children;
    std::vector<std::string> requests;
    Fault fault = Fault::None;
    // Atomic because the Slow loop reads it without holding the mutex.
    std::atomic<bool> stopping{false};
};

namespace {

void Answer(httplib::Response& res, const std::string& json) {
    res.set_content(json, "application/json");
}

}  // namespace

InvitationServer::InvitationServer() : state_(std::make_unique<State>()) {
    State& state = *state_;
    // Every request passes here first: it is recorded and the fault, if any, answers it.
    const auto faulted = [this, &state](const httplib::Request& req, httplib::Response& res) {
        Fault fault = Fault::None;
        {
            // The lock ends with this block: the routes take the same non-recursive mutex
            // afterwards, and a Slow answer must not block the test's own calls while it sleeps.
            const std::lock_guard lock(state.mutex);
            state.requests.push_back(req.method + " " + req.path);
            fault = state.fault;
        }
        switch (fault) {
            case Fault::None:
                return false;
            case Fault::ServerError:
                res.status = 500;
                Answer(res, R"({"error":"internal"})");
                return true;
            case Fault::Slow:
                // Fifty steps of 20 ms make a second, so 3.0 gives 150 steps. Short steps let the
                // destructor cut the wait off early.
                for (int i = 0; i < static_cast<int>(slowSeconds * 50) && !state.stopping; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                Answer(res, "null");
                return true;
            case Fault::Garbage:
                res.set_content("<html>\x01\x02 not json", "text/html");
                return true;
        }
        return false;
    };
    state.server.Get("/invitations.json", [&state, faulted](const httplib::Request& req, httplib::Response& res) {
        if (faulted(req, res)) return;
        const std::lock_guard lock(state.mutex);
        // An empty collection reads as null, not as an empty object.
        if (state.children.empty()) return Answer(res, "null");
        std::string node = "{";
        for (const auto& [key, json] : state.children) {
            // The key is escaped by dump, while the value is already JSON and goes in unchanged: a
            // with 1 and b with 2 give {"a":1,"b":2}. Only the first entry finds the text one
            // character long and gets no comma.
            node += (node.size() > 1 ? "," : "") + nlohmann::json(key).dump() + ":" + json;
        }
        Answer(res, node + "}");
    });
    // The pattern captures a single path segment: /invitations/a.json gives the key a, while
    // /invitations/a/b.json matches no route.
    state.server.Get(R"(/invitations/([^/]+)\.json)",
                     [&state, faulted](const httplib::Request& req, httplib::Response& res) {
                         if (faulted(req, res)) return;
                         const std::lock_guard lock(state.mutex);
                         const auto found = state.children.find(req.matches[1]);
                         Answer(res, found == state.children.end() ? "null" : found->second);
                     });
    state.server.Put(R"(/invitations/([^/]+)\.json)",
                     [&state, faulted](const httplib::Request& req, httplib::Response& res) {
                         if (faulted(req, res)) return;
                         // With exceptions off, bad input comes back as a discarded value. The
                         // list route pastes stored texts together, so one invalid child would
                         // spoil its whole answer; SetChild does not check, so its caller must
                         // pass valid JSON.
                         if (nlohmann::json::parse(req.body, nullptr, false).is_discarded()) {
                             res.status = 400;
                             return Answer(res, R"({"error":"Invalid data; couldn't parse JSON object."})");
                         }
                         const std::lock_guard lock(state.mutex);
                         state.children[req.matches[1]] = req.body;
                         Answer(res, req.body);
                     });
    state.server.Delete(R"(/invitations/([^/]+)\.json)",
                        [&state, faulted](const httplib::Request& req, httplib::Response& res) {
                            if (faulted(req, res)) return;
                            const std::lock_guard lock(state.mutex);
                            // Erasing an unknown key does nothing and gets the same answer.
                            state.children.erase(req.matches[1]);
                            Answer(res, "null");
                        });
    // Anything else is recorded too, so a test sees a request that went astray.
    state.server.set_error_handler([&state](const httplib::Request& req, httplib::Response&) {
        const std::lock_guard lock(state.mutex);
        if (state.requests.empty() || state.requests.back() != req.method + " " + req.path) {
            state.requests.push_back(req.method + " " + req.path);
        }
    });
    // The system picks a free port. Binding before the thread starts means the port is known by
    // the time BaseUrl can be called.
    state.port = state.server.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop is called, hence the thread. The wait that follows keeps the
    // constructor from returning before the server runs.
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    while (!state.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

InvitationServer::~InvitationServer() {
    // Set before the join, or a Slow handler would sleep out its full time first. The join must
    // finish before the state is destroyed, because the thread still uses it.
    state_->stopping = true;
    state_->server.stop();
    state_->thread.join();
}

std::string InvitationServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

std::map<std::string, std::string> InvitationServer::Children() const {
    const std::lock_guard lock(state_->mutex);
    return state_->children;
}

void InvitationServer::SetChild(const std::string& key, const std::string& json) {
    const std::lock_guard lock(state_->mutex);
    state_->children[key] = json;
}

std::vector<std::string> InvitationServer::Requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// Stays in force until set again; a request already past the check keeps the fault it copied.
void InvitationServer::SetFault(Fault fault) {
    const std::lock_guard lock(state_->mutex);
    state_->fault = fault;
}

}  // namespace bm::test
