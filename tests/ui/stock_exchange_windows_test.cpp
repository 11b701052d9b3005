/*
 * Plays the stock exchange through its list, detail window and share dialog with clicks and typed
 * text, over a whole running city. The fixture tests put a known stock list into the city's
 * StockData, let frames pass so that the windows open, close or notice a change, then read the
 * widgets, the money and the shares back. The StockListStatus tests start from a bare city
 * instead, because they need one whose stocks are not loaded, and follow the list through its
 * network check, download and saved copy.
 */
#include "city_ui_fixture.h"
#include "features/stock_data.h"
#include "platform/config.h"
#include "platform/http_client.h"
#include "support/fake_http_client.h"
#include "ui/change_shares_dialog.h"
#include "ui/colors.h"
#include "ui/stock_exchange_list_window.h"
#include "ui/stock_exchange_parts.h"
#include "ui/stock_exchange_window.h"
#include "ui/ui_driver.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

constexpr std::string_view kList = ui::kStockExchangeListWindowName;
constexpr std::string_view kDetail = ui::kStockExchangeWindowName;
constexpr std::string_view kDialog = ui::kChangeSharesDialogName;

struct StockWindowsTest : ::testing::Test {
    void SetUp() override {
        // The 10,000 is the player's money, on which the sums in the trading tests rest.
        city.Launch(10'000);
        SetStocks(
            {{"AAPL", "Apple Inc.", 100.0f}, {"MSFT", "Microsoft Corporation", 400.0f}, {"SAP", "SAP SE", 19.99f}});
    }
    struct Row {
        std::string ticker;
        std::string name;
        float price;
    };
    // Replaces the whole list, as a new download would. Rows differ only in ticker, name and
    // price: each stock gets a change today of -0.5 and 1,000,000 shares, the cap the dialog's
    // plus button runs into.
    void SetStocks(const std::vector<Row>& rows) {
        StockData& data = city.City().Stocks();
        std::vector<Stock> stocks;
        for (const Row& row : rows) {
            stocks.emplace_back(data.HoldingStore(), row.ticker, row.name, row.price, -1.0f, -0.5f, 1'000'000, 5, "");
        }
        data.Replace(std::move(stocks));
    }
    // Neither the index nor the presence of a list is checked. Fetch the stock again after
    // SetStocks instead of keeping the reference.
    Stock& StockAt(std::size_t i) { return (*city.City().Stocks().stocks)[i]; }
    ui::UiDriver Driver() { return city.Driver(); }
    std::string Read(std::string_view window, std::string_view widget) { return Driver().ReadText(window, widget); }
    // A closing window slides out first, so let frames pass before expecting false.
    bool Open(std::string_view window) {
        for (Node* node : Driver().OpenWindows()) {
            if (node->Name() == window) return true;
        }
        return false;
    }
    // Four frames of 0.125 add up to 0.5, enough for a window to slide in or out.
    void Frames(int count = 4) { city.Frames(count, 0.125); }
    // Needs the detail window to be open: FindWindow gives null for a closed one.
    ui::StockView& View() {
        return *Driver().FindWindow(kDetail)->GetBehavior<ui::StockExchangeWindowBehavior>()->view;
    }
    ui::ChangeSharesDialogBehavior& Dialog() {
        return *Driver().FindWindow(kDialog)->GetBehavior<ui::ChangeSharesDialogBehavior>();
    }
    // List → detail on the row, → dialog.
    void OpenDialogOn(const std::string& row) {
        city.Hub().OpenStockExchange();
        Frames();
        ASSERT_TRUE(Driver().Click(kList, row));
        Frames();
        ASSERT_TRUE(Driver().Click(kDetail, "buttonChangeShares"));
        Frames();
        ASSERT_TRUE(Open(kDialog));
    }

    test::CityUiWorld city;
};

TEST_F(StockWindowsTest, TheListSearchesWithoutBlanksAndARowOpensItsStock) {
    city.Hub().OpenStockExchange();
    Frames();
    EXPECT_EQ(Read(kList, "Row2/textShortName"), "SAP");
    EXPECT_EQ(Read(kList, "Row0/textChangeToday"), "-0.50%");
    // The blank inside the word must be dropped from the search, or "Microsoft Corporation" would
    // not match.
    ASSERT_TRUE(Driver().Type(kList, "searchBar", "micro soft"));
    Frames(1);
    EXPECT_EQ(Read(kList, "Row0/textShortName"), "MSFT");
    EXPECT_EQ(Driver().Find(kList, "Row1"), nullptr);
    ASSERT_TRUE(Driver().Click(kList, "Row0"));
    Frames();
    EXPECT_FALSE(Open(kList));
    ASSERT_TRUE(Open(kDetail));
    // The clicked row is row 0 of the filtered list but stock 1 of the full one; the row has to
    // carry the stock's own index.
    EXPECT_EQ(View().index, 1u);
    EXPECT_EQ(Read(kDetail, "textName"), "Microsoft Corporation");
}

TEST_F(StockWindowsTest, NextAndPreviousWrapAndClosingReopensTheList) {
    // Starts on the last of three stocks, so that next wraps from 2 to 0 and previous from 0 back
    // to 2. The list was not open before, yet closing the detail must bring it up.
    ASSERT_NE(ui::OpenStockExchangeDetailWindow(city.interface->Windows(), 2), nullptr);
    Frames();
    ASSERT_TRUE(Driver().Click(kDetail, "buttonNext"));
    EXPECT_EQ(View().index, 0u);
    ASSERT_TRUE(Driver().Click(kDetail, "buttonPrevious"));
    EXPECT_EQ(View().index, 2u);
    EXPECT_EQ(Read(kDetail, "textShortName"), "SAP");
    ASSERT_TRUE(Driver().Click(kDetail, "buttonClose"));
    Frames();
    EXPECT_FALSE(Open(kDetail));
    EXPECT_TRUE(Open(kList));
}

TEST_F(StockWindowsTest, ASaleAddsTheProceedsOnceEvenWhenExecutedTwice) {
    StockAt(0).SetMyShares(10);
    OpenDialogOn("Row0");
    // The field holds the number of shares to own afterwards, not the number to trade: 0 typed
    // with 10 held is a sale of 10.
    ASSERT_TRUE(Driver().Type(kDialog, "inputShares", "0", false));
    EXPECT_EQ(Read(kDialog, "textSharesLabel"), city.City().Translate("SharesToSell"));
    EXPECT_EQ(Read(kDialog, "textShares"), "10");
    ui::ChangeSharesDialogBehavior& dialog = Dialog();
    // The fee is one percent of 10 * 100 = 1,000. For a sale the price is negative and the fee
    // eats into the proceeds: -1,000 + 10 = -990, which brings the money from 10,000 to 10,990.
    EXPECT_EQ(dialog.TransactionFee(-10), 10);
    EXPECT_EQ(dialog.PurchasePrice(-10), -990);
    ASSERT_TRUE(Driver().Click(kDialog, "buttonExecute"));
    // The dialog slides out; a second tap on its button takes no second trade.
    dialog.ExecuteTransaction();
    EXPECT_EQ(city.Money(), 10'990);
    EXPECT_EQ(StockAt(0).GetMyShares(), 0);
    Frames();
    EXPECT_FALSE(Open(kDialog));
    ASSERT_TRUE(Open(kDetail));
    EXPECT_EQ(Read(kDetail, "textShortName"), "AAPL");
    EXPECT_TRUE(city.world.Logged("Achievement unlocked: Shareholder"));
}

TEST_F(StockWindowsTest, PlusAndMinusStepByAboutOnePercentAndTestTheWholeTotal) {
    // At a price of 1 a number of shares is also their cost, which keeps the sums below easy to
    // follow.
    SetStocks({{"PENNY", "Penny Corp", 1.0f}});
    OpenDialogOn("Row0");
    // Types a number, presses plus once and returns what the field then shows. The field is
    // overwritten on each call, so the calls do not build on one another.
    const auto plus = [&](const std::string& field) {
        Driver().Type(kDialog, "inputShares", field, false);
        Driver().Click(kDialog, "buttonIncrease");
        return Read(kDialog, "inputShares");
    };
    // One percent of 99 is 0.99 and the step is 1; of 250 it is 2.5 and the step is 2, up as well
    // as down.
    EXPECT_EQ(plus("99"), "100");
    EXPECT_EQ(plus("250"), "252");
    Driver().Type(kDialog, "inputShares", "250", false);
    Driver().Click(kDialog, "buttonDecrease");
    EXPECT_EQ(Read(kDialog, "inputShares"), "248");
    // 9,950 shares and their fee (99) are 10,049: more than the 10,000 held.
    EXPECT_EQ(plus("9851"), "9851");
    // The cap pulls the number down even though 1,000,000 shares cost far more than the player
    // has.
    EXPECT_EQ(plus("5000000"), "1000000") << "capped at the share count";
    // One step down from a negative number ends at 0, the fewest shares one can own.
    Driver().Type(kDialog, "inputShares", "-3", false);
    Driver().Click(kDialog, "buttonDecrease");
    EXPECT_EQ(Read(kDialog, "inputShares"), "0");
    // Garbage counts as no change.
    Driver().Type(kDialog, "inputShares", "12abc", false);
    // The digits in front are not read as 12. With no change to make, executing leaves the money
    // alone.
    EXPECT_EQ(Read(kDialog, "textShares"), "0");
    ASSERT_TRUE(Driver().Click(kDialog, "buttonExecute"));
    EXPECT_EQ(city.Money(), 10'000);
}

TEST_F(StockWindowsTest, ATradeThePlayerCannotPayIsRefusedInRed) {
    OpenDialogOn("Row1");
    Driver().Type(kDialog, "inputShares", "30", false);  // 12,000 + fee 120
    ASSERT_TRUE(Driver().Click(kDialog, "buttonExecute"));
    // Money and shares are both checked, so that a trade carried out by half would show.
    EXPECT_EQ(city.Money(), 10'000);
    EXPECT_EQ(StockAt(1).GetMyShares(), 0);
    EXPECT_TRUE(Open(kDialog));
    EXPECT_EQ(Dialog().textPrice->color, ui::Colors::ColorNegative());
}

TEST_F(StockWindowsTest, AListReplacedUnderTheDetailOrTheDialogIsNeverReadOutside) {
    ASSERT_NE(ui::OpenStockExchangeDetailWindow(city.interface->Windows(), 2), nullptr);
    Frames();
    // Index 2 is now past the end of the two stocks. The window has to find its stock again by
    // ticker, which takes one frame.
    SetStocks({{"SAP", "SAP SE", 20.0f}, {"NEW", "Newcomer", 5.0f}});
    Frames(1);
    EXPECT_EQ(View().index, 0u) << "the shown ticker's new place";
    EXPECT_EQ(Read(kDetail, "textShortName"), "SAP");
    SetStocks({{"NEW", "Newcomer", 5.0f}});
    Frames(1);
    EXPECT_EQ(Read(kDetail, "textShortName"), "NEW") << "gone: the first stock";
    SetStocks({});
    // Eight frames instead of the usual four: the window must first notice the empty list and then
    // slide out.
    Frames(8);
    EXPECT_EQ(Driver().FindWindow(kDetail), nullptr) << "an empty list closes the window";

    SetStocks({{"A", "A", 1.0f}, {"B", "B", 1.0f}, {"C", "C", 1.0f}});
    OpenDialogOn("Row2");
    // The list shrinks from three to one while the dialog is open on index 2. The click follows
    // without a frame in between, so going back to the detail must itself look up the new place of
    // "C".
    SetStocks({{"C", "C", 1.0f}});
    ASSERT_TRUE(Driver().Click(kDialog, "buttonClose"));
    Frames();
    ASSERT_TRUE(Open(kDetail));
    EXPECT_EQ(View().index, 0u);
    EXPECT_EQ(Read(kDetail, "textShortName"), "C");
}

TEST(StockListStatus, WithoutStocksOrNetworkTheListSaysSoAndUsesTheSavedCopy) {
    test::CityUiWorld city;
    city.Launch();
    city.Frames(2);
    // Makes sure that the launch itself brought no stocks; otherwise the status below would prove
    // nothing.
    ASSERT_TRUE(city.City().Stocks().NotLoaded());
    city.Hub().OpenStockExchange();
    city.Frames(3);
    auto& list =
        *city.Driver().FindWindow(ui::kStockExchangeListWindowName)->GetBehaviorInDescendants<ui::StockExchangeList>();
    EXPECT_EQ(list.CurrentStatus(), ui::StockExchangeList::Status::NoInternetConnection);
    EXPECT_EQ(list.RowCount(), 0u);

    // A saved copy is found when the list looks again.
    StockData& data = city.City().Stocks();
    // The share count of 4,300,000,000 is more than 32 bits hold, so it also needs a 64-bit field
    // on its way through the saved copy.
    data.Replace({Stock(data.HoldingStore(), "KO", "The Coca-Cola Company", 62.5f, 0.2f, 0.3f, 4'300'000'000, 1, "")});
    city.world.Persistence().SaveStockData();
    // Drops the list from memory, so that the row found afterwards can only come from the saved
    // copy.
    data.stocks.reset();
    list.FillUserInterface("");
    city.Frames(2);
    EXPECT_EQ(list.CurrentStatus(), ui::StockExchangeList::Status::None);
    EXPECT_EQ(list.RowCount(), 1u);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The list's own network check and download, through a fake client.
TEST(StockListStatus, AReachableNetworkShowsLoadingUntilTheDownloadFillsTheList) {
    test::CityUiWorld city;
    city.Launch();
    city.Frames(2);
    GameConfig config;
    config.services[std::string(kStockTableUrlKey)] = "https://sheets.example/table.csv";
    config.services[std::string(kReachabilityProbeUrlKey)] = "https://probe.example/";
    // Requests wait in pending until the test answers them, which lets it look at the list between
    // two steps of the exchange.
    test::FakeHttpClient client;
    city.City().GetServices().Register<GameConfig>(&config);
    city.City().GetServices().Register<HttpClient>(&client);

    city.Hub().OpenStockExchange();
    city.Frames(2);
    // Exactly one request is out: the table must not be asked for before the probe has been
    // answered.
    ASSERT_EQ(client.pending.size(), 1u);
    EXPECT_EQ(client.pending[0].request.url, "https://probe.example/");
    EXPECT_DOUBLE_EQ(client.pending[0].request.timeoutSeconds, 3.0);
    // The body is no stock table; the answer alone shows that the network can be reached.
    client.AnswerBody("<html>ok</html>");
    city.Frames(2);
    auto& list =
        *city.Driver().FindWindow(ui::kStockExchangeListWindowName)->GetBehaviorInDescendants<ui::StockExchangeList>();
    EXPECT_EQ(list.CurrentStatus(), ui::StockExchangeList::Status::Loading);
    EXPECT_EQ(city.Driver().ReadText(ui::kStockExchangeListWindowName, "textStatus"),
              city.City().Translate("StatusLoading"));
    ASSERT_EQ(client.pending.size(), 1u);
    EXPECT_EQ(client.pending[0].request.url, "https://sheets.example/table.csv");
    // The first line holds the column headings and must give no row, so Row0 is SAP.
    client.AnswerBody(
        "\"T\",\"N\",\"P\",\"C\",\"D\",\"S\",\"V\",\"L\"\n\"SAP\",\"SAP SE\",\"240\",\"1\",\"0.4\",\"1\",\"1\",\"\"");
    city.Frames(2);
    EXPECT_EQ(list.CurrentStatus(), ui::StockExchangeList::Status::None);
    EXPECT_EQ(city.Driver().ReadText(ui::kStockExchangeListWindowName, "Row0/textShortName"), "SAP");

    // Unreachable: the status says so and the saved copy (just written) fills the list.
    city.City().Stocks().stocks.reset();
    list.FillUserInterface("");
    client.Fail();
    city.Frames(2);
    EXPECT_EQ(list.RowCount(), 1u);
    // The city was declared first and so outlives both objects. They are taken out of its services
    // here, before the end of the test destroys them and leaves the registered pointers dangling.
    city.City().GetServices().Unregister<HttpClient>(&client);
    city.City().GetServices().Unregister<GameConfig>(&config);
}

}  // namespace
}  // namespace bm
