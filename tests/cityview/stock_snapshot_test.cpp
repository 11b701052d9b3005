#include "cityview/city_scene.h"
#include "cityview/game_session.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "features/stock_data.h"
#include "platform/http_client.h"
#include "platform/sqlite_save_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace bm {
namespace {

// A fresh data folder with the shipped configuration and no network: the bundled table is
// listed at the first launch and written as the saved copy.
TEST(StockSnapshot, AFreshInstallWithoutNetworkListsTheBundledTable) {
    test::TempDirectory data;
    ManualClock clock{1'700'000'000.0};
    Log log;
    GameSessionOptions options;
    options.dataDir = data.Path().string();
    options.culture = "en-US";
    options.log = &log;
    options.cloudSync = false;
    GameSession session(clock, options);
    ASSERT_TRUE(session.LaunchHeadless(0.125));
    ASSERT_TRUE(session.Http().WaitUntilIdle(15.0));
    session.City().Frame(0.125);
    const StockData& stocks = session.City().Stocks();
    ASSERT_TRUE(stocks.stocks);
    EXPECT_GE(stocks.stocks->size(), 40u);
    EXPECT_EQ(stocks.stocks->front().shortName, "AAPL");
    const auto copy = session.SaveStore().Read("stockData");
    ASSERT_TRUE(copy);
    EXPECT_EQ(DecodeStockCopy(std::get<std::string>(copy->value), stocks.HoldingStore()), stocks.stocks);
}

}  // namespace
}  // namespace bm
