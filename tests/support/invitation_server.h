#pragma once

// A local stand-in for the invitation database (a REST JSON database): GET, PUT and DELETE of
// /invitations.json and /invitations/KEY.json on 127.0.0.1, with faults on demand.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bm::test {

class InvitationServer {
public:
    enum class Fault {
        None,
        ServerError,  // every answer is a 500
        Slow,         // every answer comes after `slowSeconds`
        Garbage,      // every answer is a 200 with a body that is not JSON
    };

    InvitationServer();
    ~InvitationServer();
    InvitationServer(const InvitationServer&) = delete;
    InvitationServer& operator=(const InvitationServer&) = delete;

    // http://127.0.0.1:PORT
    std::string BaseUrl() const;

    // The children of "invitations" as raw JSON texts, by key.
    std::map<std::string, std::string> Children() const;
    void SetChild(const std::string& key, const std::string& json);
    // "METHOD /path" of every request, in order.
    std::vector<std::string> Requests() const;
    void SetFault(Fault fault);
    double slowSeconds = 3.0;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bm::test
