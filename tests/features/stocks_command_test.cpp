/*
 * Runs the refresh and list commands against temporary directories and checks exit codes, output
 * and what remains saved. Refresh reads its table from a file URL and saves it in the data
 * directory; List then reads that directory in a separate run, so it shows what was really stored.
 */
#include "cli/stocks_command.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace bm {
namespace {

const std::string kTable =
    "\"Ticker\",\"Name\",\"Price\",\"Change\",\"ChangeToday\",\"Shares\",\"Value\",\"Link\"\n"
    "\"AAPL\",\"Apple Inc.\",\"190.5\",\"1.5\",\"0.8\",\"15500000000\",\"2950000000000\",\"\"\n"
    "\"BAD\",\"Negative\",\"-1\",\"0\",\"0\",\"1\",\"1\",\"\"\n"
    "\"KO\",\"The Coca-Cola Company\",\"62.5\",\"0.2\",\"0.3\",\"4300000000\",\"269000000000\",\"\"";

struct StocksCommandTest : ::testing::Test {
    int Refresh(const std::string& url) {
        // Both streams are cleared so that checks see only this run's messages.
        out.str("");
        err.str("");
        cli::StocksOptions options;
        options.common.dataDir = data.Path().string();
        options.url = url;
        return cli::RunStocksRefresh(options, out, err);
    }
    nlohmann::json List() {
        // The listing gets its own stream, which leaves the refresh output intact for later
        // checks.
        std::ostringstream listed;
        cli::StocksOptions options;
        options.common.dataDir = data.Path().string();
        EXPECT_EQ(cli::RunStocksList(options, listed, err), 0) << err.str();
        return nlohmann::json::parse(listed.str());
    }
    std::string FileUrl(const std::string& name, const std::string& body) {
        test::WriteWholeFile(files / name, body);
        return "file://" + (files / name).string();
    }

    test::TempDirectory data;
    test::TempDirectory files;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(StocksCommandTest, RefreshSavesTheTableAndListPrintsItWithHoldings) {
    EXPECT_TRUE(List().empty()) << "nothing saved yet";
    ASSERT_EQ(Refresh(FileUrl("table.csv", kTable)), 0) << err.str();
    EXPECT_EQ(out.str(), "Loaded 2 rows, skipped 1 lines\n");
    EXPECT_NE(err.str().find("GOOGLE SHEETS EXCEPTION: Could not parse line 2: "), std::string::npos) << err.str();
    const nlohmann::json listed = List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["shortName"], "AAPL");
    // 190.5 is exact in binary, so comparing for equality works.
    EXPECT_EQ(listed[0]["currentStockPrice"], 190.5);
    EXPECT_EQ(listed[1]["shares"], 4'300'000'000);
    EXPECT_EQ(listed[1]["myShares"], 0);
}

TEST_F(StocksCommandTest, AFailedRefreshExitsOneAndLeavesTheSavedCopy) {
    ASSERT_EQ(Refresh(FileUrl("table.csv", kTable)), 0);
    // An answer that is not the table, a missing file and a URL that cannot be fetched must all
    // leave the two saved stocks.
    const std::string failing[] = {FileUrl("page.html", "<html><body>Sign in</body></html>"),
                                   "file://" + (files / "missing.csv").string(), "gopher://127.0.0.1/"};
    for (const std::string& url : failing) {
        EXPECT_EQ(Refresh(url), 1) << url;
        EXPECT_FALSE(err.str().empty()) << url;
        EXPECT_EQ(List().size(), 2u) << url;
    }
    // A real table without rows does replace it.
    ASSERT_EQ(Refresh(FileUrl("empty.csv", kTable.substr(0, kTable.find('\n')))), 0);
    EXPECT_TRUE(List().empty());
}

}  // namespace
}  // namespace bm
