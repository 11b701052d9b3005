// The invitation flow between real games: the inviter's city, a friend's running game that a
// second start hands the link to, a second friend's replay with --link, and the inviter's next
// look at the opportunities, all against the local stand-in of the invitation database.

#include "economy/string_extensions.h"
#include "support/invitation_server.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bm {
namespace {

std::string Binary() {
    const char* binary = std::getenv("BRIGHTMILL_BINARY");
    return binary == nullptr ? std::string() : std::string(binary);
}

std::string FindProgram(const std::string& name) {
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        if (access(path.c_str(), X_OK) == 0) return path.string();
    }
    return {};
}

// A process with its standard output and error in files; it never outlives the test.
class Process {
public:
    Process(std::vector<std::string> arguments, const std::filesystem::path& output) : output_(output) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        environment.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (output.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, (output.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Its own process group, so that xvfb-run and what it started end together.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return test::ReadWholeFile(output_.string() + ".out"); }
    std::string Err() const { return test::ReadWholeFile(output_.string() + ".err"); }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
};

// Waits up to the seconds for the condition, checking ten times a second.
bool WaitFor(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

class InvitationProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Binary().empty()) GTEST_SKIP() << "BRIGHTMILL_BINARY is not set";
    }

    // A data folder holding the sample city under this user id, set up for the local database.
    std::filesystem::path Player(const std::string& name, const std::string& userId) {
        const std::filesystem::path folder = work / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "brightmill.toml")
            << "[services]\ninvitation_database_url = \"" << server.BaseUrl() << "\"\n";
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(
            test::ReadWholeFile(std::filesystem::path(BRIGHTMILL_TEST_DATA) / "play" / "city.save.json"));
        std::string city;
        EXPECT_TRUE(
            StringExtensions::TryDecodeBase64Into(save["values"]["cityProperties"]["value"].get<std::string>(), city));
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(city);
        record["userId"] = userId;
        save["values"]["cityProperties"]["value"] = StringExtensions::ToBase64(record.dump());
        const std::filesystem::path file = work / (name + ".save.json");
        std::ofstream(file) << save.dump(2);
        Process import({Binary(), "save", "import", file.string(), "--data-dir", folder.string()},
                       work / (name + "-import"));
        EXPECT_EQ(import.Wait(), 0) << import.Err();
        return folder;
    }
    int Simulate(const std::filesystem::path& folder, std::vector<std::string> extra, std::string& log) {
        std::vector<std::string> arguments = {Binary(), "simulate",   "--data-dir", folder.string(),
                                              "--now",  "1700000000", "--seconds",  "1"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        Process run(arguments, work / ("simulate-" + std::to_string(++runs_)));
        const int code = run.Wait();
        log = run.Err();
        return code;
    }

    test::TempDirectory work;
    test::InvitationServer server;

private:
    int runs_ = 0;
};

TEST_F(InvitationProcessesTest, OneGameSharesTheOthersOpenItsLinkAndItIsPaidOnce) {
    const std::string xvfbRun = FindProgram("xvfb-run");
    if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path inviter = Player("inviter", "inviter1");
    const std::filesystem::path friendOne = Player("friend-one", "friend01");
    const std::filesystem::path friendTwo = Player("friend-two", "friend02");
    const std::string link = "brightmill://invite/?invitedby=inviter1";

    // The first friend plays; the link opened on the desktop starts the game a second time,
    // which hands it over to the running one and ends.
    Process game({xvfbRun, "-a", "-s", "-screen 0 1280x720x24", Binary(), "--data-dir", friendOne.string(), "--window",
                  "800x600", "--measure-idle", "8"},
                 work / "game");
    ASSERT_TRUE(WaitFor(60.0, [&] { return std::filesystem::exists(friendOne / "brightmill.handover"); }));
    Process second({Binary(), "--data-dir", friendOne.string(), link}, work / "second");
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    EXPECT_NE(second.Err().find("it took over this start"), std::string::npos) << second.Err();
    EXPECT_TRUE(WaitFor(60.0, [&] { return server.Children().contains("inviter1"); }))
        << test::ReadWholeFile(friendOne / "brightmill.log");
    EXPECT_EQ(game.Wait(), 0) << game.Err();
    const std::string gameLog = test::ReadWholeFile(friendOne / "brightmill.log");
    EXPECT_NE(gameLog.find("A second start handed over its command line"), std::string::npos);
    EXPECT_NE(gameLog.find("Received dynamic link \"" + link + "\""), std::string::npos) << gameLog;

    // The second friend's replay opens the same link: still one record for the inviter.
    std::string log;
    EXPECT_EQ(Simulate(friendTwo, {"--link", link}, log), 0) << log;
    EXPECT_NE(log.find("Received dynamic link"), std::string::npos) << log;
    ASSERT_EQ(server.Children().size(), 1u);

    // The inviter opens the opportunities (the clicker window's page) twice: paid once.
    const std::filesystem::path script = work / "opportunities.script";
    std::ofstream(script) << "wait 0.5\ntap Plot (54)\nclick ClickerWindow/buttonOpportunities\nwait 1\n";
    std::string first;
    std::string again;
    EXPECT_EQ(Simulate(inviter, {"--script", script.string()}, first), 0) << first;
    EXPECT_EQ(Simulate(inviter, {"--script", script.string()}, again), 0) << again;
    EXPECT_EQ(Count(first + again, "Referral reward paid"), 1u) << first << again;
    EXPECT_NE(again.find("no invitation record for this player"), std::string::npos) << again;
    EXPECT_TRUE(server.Children().empty());
    // Nothing but the invitation paths was ever asked for.
    for (const std::string& request : server.Requests()) {
        EXPECT_TRUE(request.ends_with(" /invitations.json") || request.find(" /invitations/") != std::string::npos)
            << request;
    }
}

TEST_F(InvitationProcessesTest, AReplayWithoutADatabaseSendsNothing) {
    const std::filesystem::path folder = work / "offline";
    std::filesystem::create_directories(folder);
    std::string log;
    EXPECT_EQ(Simulate(folder, {"--link", "brightmill://invite/?invitedby=abc12345"}, log), 0) << log;
    EXPECT_NE(log.find("Invitation record kept on this machine"), std::string::npos) << log;
    EXPECT_EQ(Simulate(folder, {"--link", "https://example.org/?invitedby=abc12345"}, log), 2) << log;
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace bm
