/*
 * Follows the stock table download from the request to the list in memory, the saved copy and the
 * log, with a fake HTTP client in place of the network. The fixture's launch starts the first
 * request; a test then answers or fails it and runs a frame, which is when the city takes in the
 * result. Later requests are started by calling DownloadStockData directly.
 */
#include "features/stock_data.h"
#include "platform/config.h"
#include "saving/save_keys.h"
#include "support/city_fixture.h"
#include "support/fake_http_client.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

const std::string kTable =
    "\"Ticker\",\"Name\",\"Price\",\"Change\",\"ChangeToday\",\"Shares\",\"Value\",\"Link\"\n"
    "\"AAPL\",\"Apple Inc.\",\"190.5\",\"1.5\",\"0.8\",\"15500000000\",\"2950000000000\",\"\"\n"
    "\"MSFT\",\"Microsoft Corporation\",\"410.25\",\"-2\",\"-0.5\",\"7430000000\",\"3050000000000\",\"\"\n";

// The address and both services are set up between creating and launching the world, because the
// launch already sends the first request.
struct StockDownloadTest : ::testing::Test {
    StockDownloadTest() {
        config.services[std::string(kStockTableUrlKey)] = "https://sheets.example/table.csv";
        world.Create(test::PlotRow(1));
        Services& services = world.City().GetServices();
        services.Register<GameConfig>(&config);
        services.Register<HttpClient>(&client);
        world.Launch();  // the hub's start asks for the table
    }
    StockData& Data() { return world.City().Stocks(); }
    // Gives an empty string when nothing is stored, so a test that needs a real copy checks for
    // that first.
    std::string StoredCopy() {
        const auto stored = world.saveStore.Read(std::string(kStockDataKey));
        return stored ? std::get<std::string>(stored->value) : std::string();
    }
    void Frame() { world.City().Frame(0.125); }

    // Members are destroyed in reverse order, so the world goes first while the config and client
    // it holds by pointer still exist.
    GameConfig config;
    test::FakeHttpClient client;
    test::CityWorld world;
};

TEST_F(StockDownloadTest, ADownloadReplacesTheListWritesTheCopyAndAHolderBecomesShareholder) {
    ASSERT_EQ(client.pending.size(), 1u);
    EXPECT_EQ(client.pending[0].request.url, "https://sheets.example/table.csv");
    EXPECT_DOUBLE_EQ(client.pending[0].request.timeoutSeconds, 10.0);
    EXPECT_TRUE(Data().NotLoaded());
    // The holding is written before the answer arrives, so the new list already counts as owning
    // shares.
    world.saveStore.Write("mySharesMSFT", ConflictPolicy::Latest, std::int64_t{3});
    // The table ends in a line feed, which makes the appended text a third row with a single
    // column.
    client.AnswerBody(kTable + "\"BROKEN\"");
    Frame();
    ASSERT_FALSE(Data().NotLoaded());
    ASSERT_EQ(Data().stocks->size(), 2u);
    EXPECT_TRUE(Data().OwnAnyShares());
    EXPECT_EQ(DecodeStockCopy(StoredCopy(), Data().HoldingStore()), Data().stocks);
    EXPECT_TRUE(world.Logged("GOOGLE SHEETS EXCEPTION: Could not parse line 3: "));
    EXPECT_TRUE(world.Logged("Achievement unlocked: Shareholder"));
}

TEST_F(StockDownloadTest, AFailedRequestOrAnAnswerThatIsNotTheTableKeepsTheSavedCopy) {
    client.AnswerBody(kTable);
    Frame();
    const std::string good = StoredCopy();
    ASSERT_FALSE(good.empty());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The list in memory is cleared first, so the two stocks found afterwards must come from
        // the saved copy.
        Data().Replace({});
        Data().DownloadStockData(world.Hub());
        if (attempt == 0) {
            client.Fail("Timeout was reached");
        } else {
            client.AnswerBody("<html><body>Sign in to continue</body></html>");
        }
        Frame();
        EXPECT_EQ(StoredCopy(), good);
        ASSERT_TRUE(Data().stocks);
        EXPECT_EQ(Data().stocks->size(), 2u) << "the saved copy is loaded";
    }
    EXPECT_FALSE(world.Logged("Achievement unlocked"));
}

TEST_F(StockDownloadTest, ARealTableWithoutRowsSavesTheEmptyList) {
    client.AnswerBody(kTable);
    Frame();
    Data().DownloadStockData(world.Hub());
    // Keeps the header and its line feed only, which is a valid table and therefore replaces the
    // two stocks.
    client.AnswerBody(kTable.substr(0, kTable.find('\n') + 1));
    Frame();
    ASSERT_TRUE(Data().stocks);
    EXPECT_TRUE(Data().stocks->empty());
    EXPECT_EQ(StoredCopy(), "");
}

TEST_F(StockDownloadTest, WithoutAddressOrClientTheRequestFailsBetweenFrames) {
    client.Fail();
    Frame();
    EXPECT_FALSE(Data().stocks) << "nothing saved yet: the list stays absent";
    config.services[std::string(kStockTableUrlKey)] = "";
    Data().DownloadStockData(world.Hub());
    // The count stays at the launch's request: without an address the client is not called, yet
    // the download counts as running until the next frame reports its failure.
    EXPECT_EQ(client.started, 1);
    EXPECT_EQ(Data().DownloadsRunning(), 1u);
    Frame();
    EXPECT_EQ(Data().DownloadsRunning(), 0u);
    EXPECT_TRUE(world.Logged("no stock table address configured"));
}

TEST_F(StockDownloadTest, ACompletionForASceneThatIsGoneIsDropped) {
    ASSERT_EQ(client.pending.size(), 1u);
    // The scene is destroyed while its request is still open, so a completion delivered afterwards
    // would have no list left to write to.
    world.scene.reset();
    EXPECT_TRUE(client.AnswerBody(kTable));  // cancelled: nothing is posted anywhere
    EXPECT_TRUE(client.pending.empty());
}

}  // namespace
}  // namespace bm
