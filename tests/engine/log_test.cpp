/*
 * Exercises the log and the text helpers around it. A LogCapture attached to a Log collects lines
 * while it lives, and the tests read them back by level, substring or count; the file test reads
 * the file itself. An error that carries a stack trace becomes two log lines, a plain exception
 * one. The last two tests cover how outside text is escaped and shortened, and how class names are
 * stripped from messages.
 */
#include "engine/log.h"
#include "engine/game_error.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace bm {
namespace {

TEST(LogTest, CaptureRecordsLevelsAndStopsWhenGone) {
    Log log;
    {
        LogCapture capture(log);
        log.Info("Loading: Money, Time passed (ms): 3");
        log.Warning("careful");
        log.Error("broken");
        ASSERT_EQ(capture.Lines().size(), 3u);
        EXPECT_TRUE(capture.Contains(LogLevel::Information, "Loading: Money"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "careful"));
        // "careful" and "broken" hold one r each and the loading line holds none, which makes 2.
        EXPECT_EQ(capture.Count("r"), 2u);
        capture.Clear();
        EXPECT_TRUE(capture.Lines().empty());
    }
    log.Info("nobody listens");  // must not touch the destroyed capture
}

void ThrowDeep() {
    throw GameError("CompanyHQNotFoundException: Could not find CompanyHQ!");
}

TEST(LogTest, ErrorWithGameErrorLogsMessageThenStackTrace) {
    Log log;
    LogCapture capture(log);
    try {
        ThrowDeep();
    } catch (const std::exception& error) {
        EXPECT_FALSE(StackTraceOf(error).empty());
        log.Error("Load failed", error);
    }
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "Load failed: CompanyHQNotFoundException: Could not find CompanyHQ!");
    EXPECT_NE(capture.Lines()[1].text.find("at "), std::string::npos);

    capture.Clear();
    // A plain standard exception carries no trace, so no second line follows the message.
    log.Error(std::runtime_error("plain"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(StackTraceOf(std::runtime_error("plain")).empty());
}

TEST(LogTest, FileLogCreatesItsFolderAndKeepsEveryLine) {
    const auto folder = std::filesystem::temp_directory_path() / ("bm_log_" + std::to_string(getpid()));
    const auto file = folder / "state" / "brightmill.log";
    {
        // The inner scope destroys the log before the file is read back, so nothing depends on
        // when lines are flushed.
        Log log(false, file.string());
        log.Info("first line");
        log.Error("second line");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("first line"), std::string::npos);
    EXPECT_NE(text.str().find("second line"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(LogTest, UnwritableFileStillGivesAWorkingLog) {
    // Folders cannot be created under /proc, so opening this file fails even for root.
    Log log(false, "/proc/bm_cannot_write_here/brightmill.log");
    LogCapture capture(log);
    log.Info("still here");
    EXPECT_TRUE(capture.Contains("still here"));
}

TEST(LogTest, WritersOnSeveralThreadsLoseNoLine) {
    Log log;
    LogCapture capture(log);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) log.Info("worker line");
        });
    }
    // Joining first means that 4 threads times 500 lines, 2000 in total, are in before the count
    // is read.
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(capture.Count("worker line"), 2000u);
}

TEST(ErrorTextTest, OutsideTextIsQuotedShortAndEscaped) {
    EXPECT_EQ(QuoteForMessage("plain"), "\"plain\"");
    EXPECT_EQ(QuoteForMessage("a\nb\t\x1b[31m\"\\"), "\"a\\nb\\t\\x1b[31m\\\"\\\\\"");
    // The bytes E2 80 AE are U+202E, which reverses text direction, and C2 9B is the control
    // U+009B. Both are valid UTF-8 but invisible, so they are escaped, while the é below passes
    // unchanged.
    EXPECT_EQ(QuoteForMessage("r\xE2\x80\xAEl \xC2\x9B"), "\"r\\u202el \\u009b\"");
    EXPECT_EQ(QuoteForMessage("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    EXPECT_EQ(QuoteForMessage("\xFF"), "\"\\xff\"");
    const std::string huge(1 << 20, 'x');
    const std::string quoted = QuoteForMessage(huge);
    EXPECT_LT(quoted.size(), 120u);
    EXPECT_NE(quoted.find("... (1048576 bytes)"), std::string::npos) << quoted;
    // A cut never splits a character.
    std::string accents;
    for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
    // The limit counts characters, not bytes: 3 keeps three é, which take six bytes.
    EXPECT_EQ(EscapeForMessage(accents, 3), "\xC3\xA9\xC3\xA9\xC3\xA9...");
}

TEST(ErrorTextTest, PlainMessageDropsTheClassNames) {
    EXPECT_EQ(PlainMessage(std::string_view("SaveImportException: FileException: x.json does not exist")),
              "x.json does not exist");
    EXPECT_EQ(PlainMessage(std::string_view("[json.exception.type_error.302] type must be number")),
              "type must be number");
    // The text before this colon has spaces and quotes, so it is no class name and stays.
    EXPECT_EQ(PlainMessage(std::string_view("value \"a b\": no")), "value \"a b\": no");
}

}  // namespace
}  // namespace bm
