/*
 * Runs the HTTP client against a server on the local machine that gives good and bad answers. A
 * request started with Get posts its completion to the MainThreadQueue, and the completion runs
 * only when the test drains that queue, so each test waits for the client first and drains
 * afterwards. The last test goes through a whole simulation run instead, with its stock table
 * address set in a configuration file.
 */
#include "cityview/city_scene.h"
#include "cli/simulate_command.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "features/stock_data.h"
#include "platform/http_client.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace bm {
namespace {

// One header and one row, so a correctly read table holds exactly one stock, named "A".
const std::string kTable =
    "\"Ticker\",\"Name\",\"P\",\"C\",\"T\",\"S\",\"V\",\"L\"\n\"A\",\"B\",\"1\",\"0\",\"0\",\"1\",\"1\",\"\"\n";

// A local server with good, slow, truncated, oversized and hostile answers.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/good",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content(kTable, "text/csv"); });
        // The full wait is 100 times 20 ms, about two seconds, against the 0.3 s time-out in the
        // failure test. The flag is atomic because the destructor sets it from another thread.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Long past the client's time-out, but ends early when the test is done.
            for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content(kTable, "text/csv");
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // The answer announces 1,000 bytes. The first call sends 10, and the second, at offset
            // 10, returns false, which ends the connection early.
            res.set_content_provider(1000, "text/csv", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // the connection drops after 10 of 1,000 bytes
                sink.write("0123456789", 10);
                return true;
            });
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/csv");
        });
        server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the first byte is zero; without it the string would end
            // up empty.
            res.set_content(std::string("\x00\xff\xfe\x01", 4), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("<html>error</html>", "text/html");
        });
        server_.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        server_.Get("/to-good", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Binding comes before listening so that the port the system picked is known here. The
        // constructor returns only once the server is running, so a test can send requests at
        // once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // The flag goes first so that a slow handler still at work ends soon. The thread must be
        // joined before it is destroyed, or the program would be terminated.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

struct CurlHttpClientTest : ::testing::Test {
    // One GET through the client, its completion drained from the queue.
    HttpResponse Fetch(const std::string& url, double timeout = 5.0, std::size_t maxBytes = 8u * 1024u * 1024u) {
        // Stays empty if the completion never runs, which tells a missing answer from a failed
        // one.
        std::optional<HttpResponse> result;
        HttpRequest request{url, timeout, maxBytes};
        auto transfer = client->Get(request, queue, [&result](HttpResponse response) { result = std::move(response); });
        // The order matters: draining before the transfer is done could find an empty queue and
        // miss the completion.
        EXPECT_TRUE(client->WaitUntilIdle(30.0));
        queue.Drain();
        EXPECT_TRUE(result.has_value()) << url;
        return result.value_or(HttpResponse{});
    }

    // Members are destroyed in reverse order, so the client goes first, while the queue and server
    // its transfers use still exist.
    LocalServer server;
    MainThreadQueue queue;
    std::unique_ptr<HttpClient> client = MakeCurlHttpClient();
};

TEST_F(CurlHttpClientTest, AGoodTableARedirectToItAndALocalFileArrive) {
    for (const char* path : {"/good", "/to-good"}) {
        const HttpResponse response = Fetch(server.Url(path));
        EXPECT_TRUE(response.ok) << path << ": " << response.error;
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, kTable);
    }
    test::TempDirectory folder;
    test::WriteWholeFile(folder / "table.csv", kTable);
    // The path is absolute, so the address gets its third slash from the path itself.
    const HttpResponse file = Fetch("file://" + (folder / "table.csv").string());
    EXPECT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.body, kTable);
    EXPECT_EQ(Fetch(server.Url("/binary")).body, std::string("\x00\xff\xfe\x01", 4));
}

TEST_F(CurlHttpClientTest, FailuresAreReportedAsFailures) {
    // Only the slow address gets a short time-out. The others must fail for their own reason: a
    // short body, an error status, a redirect to a local file or to itself, or an address that
    // cannot be fetched.
    const std::pair<std::string, double> failing[] = {
        {server.Url("/slow"), 0.3},
        {server.Url("/truncated"), 5.0},
        {server.Url("/missing"), 5.0},
        {server.Url("/broken"), 5.0},
        {server.Url("/to-file"), 5.0},
        {server.Url("/loop"), 5.0},
        {"gopher://127.0.0.1/", 5.0},
        {"", 5.0},
        {"file:///nonexistent/table.csv", 5.0},
    };
    for (const auto& [url, timeout] : failing) {
        const HttpResponse response = Fetch(url, timeout);
        EXPECT_FALSE(response.ok) << url;
        // No partial content is passed on: neither the 10 bytes of the truncated answer nor the
        // page sent with status 500.
        EXPECT_TRUE(response.body.empty()) << url;
        EXPECT_FALSE(response.error.empty()) << url;
    }
    // The answer has 65,536 bytes against a limit of 1,024.
    const HttpResponse big = Fetch(server.Url("/big"), 5.0, 1024);
    EXPECT_FALSE(big.ok);
    EXPECT_NE(big.error.find("larger than 1024 bytes"), std::string::npos) << big.error;
}

TEST_F(CurlHttpClientTest, ACancelledOrAbandonedTransferPostsNothing) {
    bool ran = false;
    auto transfer = client->Get({server.Url("/good"), 5.0}, queue, [&ran](HttpResponse) { ran = true; });
    // The transfer may already be finished by now. Its completion must still not run, because the
    // queue has not been drained since.
    transfer->Cancel();
    EXPECT_TRUE(client->WaitUntilIdle(30.0));
    queue.Drain();
    EXPECT_FALSE(ran);
    // Quitting while a transfer waits on a slow server aborts it; its completion never comes.
    client->Get({server.Url("/slow"), 30.0}, queue, [&ran](HttpResponse) { ran = true; });
    // The client is destroyed with the transfer still open. The queue outlives it and is drained
    // afterwards to show that nothing was posted.
    client.reset();
    queue.Drain();
    EXPECT_FALSE(ran);
}

// A replay does not end a frame while the table is on its way: the slow answer is in the list
// after the first frame, however long the server takes.
TEST(SimulateWaitsForRequests, TheTableArrivesAtTheSameFrameOnAnyMachine) {
    LocalServer server;
    test::TempDirectory data;
    // The run is given this folder as its data folder and takes the table's address from the file
    // in it.
    test::WriteWholeFile(data / "brightmill.toml", "[services]\nstock_table_url = \"" + server.Url("/slow") + "\"\n");
    Log log(false, "");
    cli::SimulateRun run(data.Path().string(), 1'700'000'000, "en-US", log);
    ASSERT_TRUE(run.Launch());
    // Exactly one frame of game time, while the server takes about two seconds to answer.
    run.RunSeconds(cli::SimulateRun::kFrameSeconds);
    const StockData& stocks = run.City().Stocks();
    // Stops here if no table arrived, since the next lines look inside it.
    ASSERT_TRUE(stocks.stocks);
    ASSERT_EQ(stocks.stocks->size(), 1u);
    EXPECT_EQ(stocks.stocks->front().shortName, "A");
}

}  // namespace
}  // namespace bm
