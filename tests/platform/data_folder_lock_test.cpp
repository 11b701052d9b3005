/*
 * Checks that one process at a time holds a data folder, with real second processes: the game's
 * binary started through Child, or a forked copy of the test. A refused writer must name the
 * holder and create no database, a waiting one must load what the holder left, and a killed holder
 * must leave the folder free. The other tests cover the handover, by which a second game passes
 * its arguments to the HandoverListener of the running one. The fixture's tests work in a
 * temporary folder and are skipped without BRIGHTMILL_BINARY.
 */
#include "platform/data_folder_lock.h"

#include "platform/save_database.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace bm {
namespace {

// A variable that is unset and one that is set but empty both give an empty string, so SetUp needs
// a single check.
std::string Binary() {
    const char* binary = std::getenv("BRIGHTMILL_BINARY");
    return binary == nullptr ? std::string() : std::string(binary);
}

// A real second process: the game's binary with these arguments, stdout and stderr in files.
class Child {
public:
    Child(const test::TempDirectory& work, std::vector<std::string> arguments) : work_(work) {
        arguments.insert(arguments.begin(), Binary());
        std::vector<char*> argv;
        // These pointers lead into the strings of `arguments`, so they are collected after the
        // insert, which moves the strings, and the vector must stay untouched until posix_spawn
        // returns.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (work / "child.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (work / "child.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Blocks until the process ends. A child ended by a signal gives -1, so a crash can't pass for
    // the exit codes 0 and 1 the tests expect.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Complete only after Wait. Each new Child on the same folder truncates the file, so this is
    // the text of the latest one.
    std::string Err() const { return test::ReadWholeFile(work_ / "child.err"); }

private:
    // Held by reference: the folder must outlive the Child.
    const test::TempDirectory& work_;
    pid_t pid_ = -1;
};

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Binary().empty()) GTEST_SKIP() << "BRIGHTMILL_BINARY is not set";
        std::filesystem::create_directories(data);
    }
    // Declared before `data`, whose initialiser uses it.
    test::TempDirectory work;
    std::filesystem::path data = work / "data";
};

TEST_F(DataFolderLockTest, ASecondWriterRefusesNamingTheHolderAndChangesNothing) {
    // The test's own process holds the lock, hence getpid() in the message expected below.
    const auto lock = DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Tool, "the lock test");
    ASSERT_TRUE(lock);
    test::WriteWholeFile(work / "save.json",
                         R"({"format":"brightmill-save/1","values":{"money":{"type":"int64","policy":"latest","value":5}},"settings":{}})");
    const std::vector<std::vector<std::string>> writers = {
        {"simulate", "--data-dir", data.string(), "--now", "1700000000", "--seconds", "0"},
        {"save", "import", (work / "save.json").string(), "--data-dir", data.string()},
    };
    for (const auto& arguments : writers) {
        Child child(work, arguments);
        EXPECT_EQ(child.Wait(), 1) << arguments[0];
        EXPECT_NE(child.Err().find("in use by the lock test (process " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << child.Err();
        // Nothing has created the database yet, so its absence shows that the child gave up before
        // opening it.
        EXPECT_FALSE(std::filesystem::exists(data / kSaveDatabaseFileName)) << arguments[0];
    }
}

TEST_F(DataFolderLockTest, SimulateWithWaitRunsOnTheStateTheHolderLeft) {
    auto lock = DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Tool, "the lock test");
    ASSERT_TRUE(lock);
    Child child(work, {"simulate", "--wait", "--data-dir", data.string(), "--now", "1700000000", "--seconds", "0"});
    {
        // Written while the simulation waits: it must load this, not an empty store.
        const auto database = SaveDatabase::Open(data / kSaveDatabaseFileName);
        database->ReplaceAll({{{"money", SaveValueType::Int64, ConflictPolicy::Latest, std::int64_t{777}}, 1}}, {});
    }
    // Must come before Wait: the child waits for the lock, so holding on to it here would leave
    // both processes waiting for each other. The database above is already closed by then.
    lock.reset();
    EXPECT_EQ(child.Wait(), 0) << child.Err();
    bool found = false;
    for (const SaveEntry& entry : SaveDatabase::Open(data / kSaveDatabaseFileName)->LoadValues()) {
        if (entry.stored.key == "money") {
            found = true;
            EXPECT_EQ(std::get<std::int64_t>(entry.stored.value), 777);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(DataFolderLockTest, AKilledHolderNeverBlocksTheNextStart) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const auto lock = DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Game, "a game about to be killed");
        // The byte tells the parent that the attempt is over and how it went. After it the child
        // sleeps in pause(), still holding the lock.
        const char taken = lock ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    std::string named;
    EXPECT_FALSE(DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Tool, "second", &named));
    EXPECT_NE(named.find("a game about to be killed (process " + std::to_string(holder) + ")"), std::string::npos);
    // SIGKILL can't be caught, so no destructor runs in the holder: the lock has to vanish with
    // the process itself. Reaping it with waitpid makes sure it is gone before the next attempt.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Tool, "after the kill"));
    close(ready[0]);
    close(ready[1]);
}

TEST_F(DataFolderLockTest, ASecondGameHandsItsCommandLineToTheRunningOne) {
    const auto lock = DataFolderLock::TryAcquire(data, DataFolderLock::Holder::Game, "the game brightmill");
    ASSERT_TRUE(lock);
    HandoverListener listener(data);
    // The newline and the escape character check that arguments arrive byte for byte.
    const std::string link = "brightmill://join?invitedby=ab12cd34&x=\n\x1b";
    Child child(work, {"--data-dir", data.string(), link});
    EXPECT_EQ(child.Wait(), 0) << child.Err();
    const auto received = listener.Poll();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<std::string>{"--data-dir", data.string(), link}));
    EXPECT_TRUE(listener.Poll().empty());
}

TEST(HandoverListenerTest, ReadsWholeMessagesAndSkipsBrokenOnes) {
    test::TempDirectory folder;
    HandoverListener listener(folder.Path());
    std::string problem;
    ASSERT_TRUE(HandCommandLineOver(folder.Path(), {"a", ""}, problem)) << problem;
    const int writer = open((folder / kHandoverFileName).c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // Two broken messages, one with a count that is no number and one with a length beyond 64
    // bits, then a good one that still lacks its closing newline. The first Poll therefore returns
    // only {"a", ""}, and "two" follows once the newline is written.
    const std::string raw = std::string("garbage BMH1 x\nBMH1 1\n99999999999999999999:") + "BMH1 1\n3:two";
    ASSERT_EQ(write(writer, raw.data(), raw.size()), static_cast<ssize_t>(raw.size()));
    auto received = listener.Poll();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<std::string>{"a", ""}));
    // The rest of a message split across writes arrives later.
    ASSERT_EQ(write(writer, "\n", 1), 1);
    received = listener.Poll();
    close(writer);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::vector<std::string>{"two"}));
    EXPECT_FALSE(HandCommandLineOver(folder.Path(), {std::string(5000, 'x')}, problem));
}

}  // namespace
}  // namespace bm
