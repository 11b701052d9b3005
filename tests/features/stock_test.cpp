/*
 * Checks the stock features below the user interface: parsing the downloaded table, reading its
 * numbers, the arithmetic of a trade, and the saved copy with its share holdings. Tables and
 * copies are read with a StockHoldingStore that points at an in-memory save store and a log, so
 * parsed stocks find their holdings by ticker. Bad rows are skipped with a message while good ones
 * stay, whereas a damaged saved copy fails as a whole. Trade arithmetic saturates at the 64-bit
 * limits throughout.
 */
#include "features/stock.h"
#include "economy/string_extensions.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "features/stock_data.h"
#include "features/stock_trade.h"
#include "platform/memory_save_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bm {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

const std::string kHeader =
    "\"Ticker\",\"Name\",\"Price\",\"ChangeSinceClose\",\"ChangeToday\",\"Shares\",\"CompanyValue\",\"Link\"\n";

// Builds one row of eight quoted columns without a line feed, so each test decides how its lines
// end. Texts are inserted unescaped and must not contain quotes.
std::string Row(const std::string& ticker, const std::string& name, const std::string& price = "10.5",
                const std::string& shares = "1000") {
    return "\"" + ticker + "\",\"" + name + "\",\"" + price + "\",\"-0.25\",\"-1.5\",\"" + shares +
           "\",\"10500\",\"https://example.com/" + ticker + "\"";
}

// The order of the members matters: the capture refers to the log and the store to the clock, so
// each is declared after what it uses.
struct StockFixture : ::testing::Test {
    ManualClock clock;
    Log log;
    LogCapture capture{log};
    MemorySaveStore store{&clock};
    // The result points into the fixture, so stocks made with it must not outlive the test.
    StockHoldingStore Where() { return {&store, &log}; }
};

// ------------------------------------------------------------------------------------ table

using StockTableTest = StockFixture;

TEST_F(StockTableTest, ATrailingLineFeedSkipsOneLineAndAQuotedCommaStays) {
    // The final line feed leaves an empty third line, which is counted and reported as skipped.
    // The comma inside the first name must not split its column.
    const std::string body = kHeader + Row("BRK.B", "Berkshire Hathaway, Inc.") + "\n" + Row("AAPL", "Apple") + "\n";
    const StockTable table = ParseStockTable(body, Where());
    ASSERT_TRUE(table.isTable);
    ASSERT_EQ(table.stocks.size(), 2u);
    EXPECT_EQ(table.stocks[0].name, "Berkshire Hathaway, Inc.");
    EXPECT_EQ(table.stocks[1].shortName, "AAPL");
    EXPECT_FLOAT_EQ(table.stocks[1].currentStockPrice, 10.5f);
    EXPECT_FLOAT_EQ(table.stocks[1].changeToday, -1.5f);
    EXPECT_EQ(table.stocks[1].shares, 1000);
    EXPECT_EQ(table.stocks[1].linkMoreInformation, "https://example.com/AAPL");
    ASSERT_EQ(table.skippedLines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(table.skippedLines[0].rfind("GOOGLE SHEETS EXCEPTION: Could not parse line 3: ", 0), 0u)
        << table.skippedLines[0];
}

TEST_F(StockTableTest, AByteOrderMarkAndCarriageReturnsAreDropped) {
    // The header's own line feed is cut off so that it can end in a carriage return and line feed.
    // The last row ends without either, which is why no line is skipped.
    const std::string body = "\xEF\xBB\xBF" + kHeader.substr(0, kHeader.size() - 1) + "\r\n" + Row("SAP", "SAP SE") +
                             "\r\n" + Row("SIE", "Siemens AG");
    const StockTable table = ParseStockTable(body, Where());
    ASSERT_TRUE(table.isTable);
    ASSERT_EQ(table.stocks.size(), 2u);
    // The link is the last column, so a carriage return left on the line would show up here.
    EXPECT_EQ(table.stocks[0].linkMoreInformation, "https://example.com/SAP");
    EXPECT_TRUE(table.skippedLines.empty());
}

TEST_F(StockTableTest, AnAnswerThatIsNotTheTableIsNoTableAndAHeaderAloneIsAnEmptyOne) {
    // The last text is given an explicit length because its leading zero byte would otherwise end
    // it at once. The third is well-formed comma-separated text whose header is not that of the
    // stock table.
    const std::string notTables[] = {"<!DOCTYPE html><html><body>Sign in</body></html>", "", "a,b,c\n" + Row("X", "Y"),
                                     std::string("\x00\xff\xfe binary", 11)};
    for (const std::string& body : notTables) {
        EXPECT_FALSE(ParseStockTable(body, Where()).isTable) << body;
    }
    const StockTable headerOnly = ParseStockTable(kHeader.substr(0, kHeader.size() - 1), Where());
    EXPECT_TRUE(headerOnly.isTable);
    EXPECT_TRUE(headerOnly.stocks.empty());
    EXPECT_TRUE(headerOnly.skippedLines.empty());
}

TEST_F(StockTableTest, RowsThatWouldDamageTheListOrTheCopyAreSkipped) {
    // One byte over the limit is the shortest name that must be refused.
    const std::string longName(kMaxNameBytes + 1, 'n');
    const std::string rows[] = {
        Row("BAD", "Split breakJson here"),  // would split the saved copy
        Row("BAD", "Name", "-3.5"),          // buying would pay
        Row("BAD", "Name", "NaN"),           // breaks the equality that finds a row
        Row("BAD", "Name", "1e999"),
        Row("BAD", "Name", "Infinity"),
        Row("", "No ticker"),  // the holding would be "myShares" alone
        Row("BAD", longName),
        Row("BAD", "Bad \xC3\x28 UTF-8"),
        Row("BAD", "Name", "10", "-5"),
        Row("BAD", "Name", "10", "12345678901234567890"),
        Row("BAD", "Name", "10", "1,000"),
        "\"BAD\",\"too\",\"few\"",
    };
    std::string body = kHeader;
    for (const std::string& row : rows) body += row + "\n";
    // The good row comes last, which shows that parsing goes on after every refusal. It has no
    // line feed, so the skipped lines match the bad rows exactly.
    body += Row("GOOD", "Fine");
    const StockTable table = ParseStockTable(body, Where());
    ASSERT_EQ(table.stocks.size(), 1u);
    EXPECT_EQ(table.stocks[0].shortName, "GOOD");
    EXPECT_EQ(table.skippedLines.size(), std::size(rows));
}

TEST(StockNumbers, FloatsAndIntegersInTheCultureNeutralForms) {
    // Commas between digits are dropped and blanks around the number are allowed. A value too
    // small for a float, such as 1e-60, becomes 0.
    const std::pair<const char*, float> floats[] = {
        {" 1,234.5 ", 1234.5f}, {"+1.5e2", 150.0f},         {"-0.5", -0.5f}, {".5", 0.5f}, {"5.", 5.0f},
        {"1e-60", 0.0f},        {"12,345,678", 12345678.0f}};
    for (const auto& [text, value] : floats) EXPECT_FLOAT_EQ(ParseStockFloat(text), value) << text;
    // Overflow is an error, unlike underflow, and so are a leading comma, hexadecimal and a type
    // suffix.
    for (const char* text :
         {"", " ", "1..2", "abc", "NaN", "Infinity", "1e999", "-1e999", "1.5e", ",5", "1 2", "0x10", "1.5f"}) {
        EXPECT_THROW((void)ParseStockFloat(text), GameError) << text;
    }
    // Both ends of the 64-bit range must be readable; one step above the maximum is refused below.
    const std::pair<const char*, std::int64_t> integers[] = {
        {" +42 ", 42}, {"-7", -7}, {"9223372036854775807", kMax}, {"-9223372036854775808", kMin}, {"0007", 7}};
    for (const auto& [text, value] : integers) EXPECT_EQ(ParseStockInteger(text), value) << text;
    // Integers take no commas, although floats do.
    for (const char* text :
         {"", "+", "1,000", "1.0", "1e3", "9223372036854775808", "12345678901234567890", "--1", "4 2"}) {
        EXPECT_THROW((void)ParseStockInteger(text), GameError) << text;
    }
}

// ---------------------------------------------------------------------------- arithmetic

TEST(StockTrade, FeesAndCostsInFloatArithmeticTruncatedTowardZero) {
    struct Case {
        float price;
        std::int64_t change;
        std::int64_t fee;
        std::int64_t cost;
    };
    // The fee is a hundredth of the traded value, and value and fee are truncated separately
    // before they are added. For 7 shares at 123.45 the value 864.15 gives 864 and the fee 8.64
    // gives 8, together 872. A sale has a negative value, so its fee reduces the proceeds: -1,000
    // + 10 = -990.
    const Case cases[] = {
        {100.0f, -10, 10, -990}, {100.0f, 10, 10, 1010},
        {123.45f, 7, 8, 872},    {19.99f, 100, 19, 2018},  // double arithmetic would give 2,017
        {1.5f, 254, 3, 384},     {50.0f, 1, 0, 50},        // a trade worth under 100 pays no fee
        {10.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stock_trade::TransactionFee(c.price, c.change), c.fee) << c.price << " x " << c.change;
        EXPECT_EQ(stock_trade::PurchasePrice(c.price, c.change), c.cost) << c.price << " x " << c.change;
    }
}

TEST(StockTrade, HugeTradesSaturateInsteadOfWrapping) {
    // At 3.5 each the proceeds are 2.8e19, beyond the 64-bit range, while the fee of 2.8e17 still
    // fits.
    const std::int64_t sale = -8'000'000'000'000'000'000;
    const std::int64_t fee = stock_trade::TransactionFee(3.5f, sale);
    EXPECT_EQ(fee, static_cast<std::int64_t>(3.5f * 8e18f / 100.0f));
    const std::int64_t cost = stock_trade::PurchasePrice(3.5f, sale);
    EXPECT_EQ(cost, kMin + fee);  // the proceeds saturate, the fee still comes off
    // The cost is about -8.94e18, so taking it from 1e18 would give 9.94e18, above the maximum of
    // about 9.22e18.
    EXPECT_EQ(stock_trade::SubtractSaturating(1'000'000'000'000'000'000, cost), kMax);
    EXPECT_EQ(stock_trade::PurchasePrice(3.5f, -sale), kMax);
    // The lowest 64-bit value has no positive counterpart, so its magnitude is taken as the
    // maximum.
    EXPECT_EQ(stock_trade::TransactionFee(1.0f, kMin), stock_trade::TransactionFee(1.0f, kMax));
    EXPECT_EQ(stock_trade::AbsSaturating(kMin), kMax);
    EXPECT_EQ(stock_trade::AddSaturating(kMax, 1), kMax);
    EXPECT_EQ(stock_trade::SubtractSaturating(kMin, 1), kMin);
    // Negating the lowest value before adding would overflow, so the subtraction has to handle it
    // directly.
    EXPECT_EQ(stock_trade::SubtractSaturating(5, kMin), kMax);
    // Converting a NaN to an integer is undefined in C++, so it needs a result of its own.
    EXPECT_EQ(stock_trade::TruncateSaturating(std::nanf("")), 0);
    EXPECT_EQ(stock_trade::TruncateSaturating(-1e30f), kMin);
    EXPECT_EQ(stock_trade::TruncateSaturating(-2.9f), -2);
}

TEST(StockTrade, StepsAndTheField) {
    // A step is a hundredth of the amount, truncated but at least 1: 99 gives 1 and 250 gives 2.
    EXPECT_EQ(stock_trade::Step(99), 1);
    EXPECT_EQ(stock_trade::Step(250), 2);
    EXPECT_EQ(250 - stock_trade::Step(250), 248);
    EXPECT_EQ(stock_trade::Step(0), 1);
    EXPECT_EQ(stock_trade::ParseField("500", 300), 300);  // capped at the share count
    EXPECT_EQ(stock_trade::ParseField("-4", 300), 0);     // a negative number counts as 0
    EXPECT_EQ(stock_trade::ParseField(" 12 ", 300), 12);
    EXPECT_FALSE(stock_trade::ParseField("12a", 300));
    // A number beyond 64 bits is refused, not capped like 500 above.
    EXPECT_FALSE(stock_trade::ParseField("99999999999999999999", 300));
    // The plus control tests the whole candidate total: 10 shares of 100 need 1,010.
    EXPECT_TRUE(stock_trade::CanAffordTotal(1010, 100.0f, 10));
    EXPECT_FALSE(stock_trade::CanAffordTotal(1009, 100.0f, 10));
}

// ------------------------------------------------------------------ saved copy and holdings

using StockCopyTest = StockFixture;

TEST_F(StockCopyTest, TheSavedCopyReadsBackEqualAndBindsHoldings) {
    // The values strain the round trip: 0.1 has no exact binary form, the share count exceeds 32
    // bits, the company value is the 64-bit maximum, and a name holds quotes, a backslash and a
    // non-ASCII letter.
    std::vector<Stock> stocks{Stock(Where(), "AAPL", "Apple", 0.1f, -1.25f, 2.5f, 15'000'000'000, kMax, "l"),
                              Stock(Where(), "SAP", "SAP \"SE\" \\ ü", 120.0f, 0.0f, 0.0f, 1, 2, "")};
    stocks[0].SetMyShares(7);
    const std::string copy = EncodeStockCopy(stocks);
    const auto read = DecodeStockCopy(copy, Where());
    ASSERT_TRUE(read);
    ASSERT_EQ(*read, stocks);
    // The stock read back is bound to the same store, where SetMyShares put the 7.
    EXPECT_EQ((*read)[0].GetMyShares(), 7);
    EXPECT_EQ(EncodeStockCopy({}), "");
    EXPECT_FALSE(DecodeStockCopy("", Where()));
    // Text that is not base64 gives no list and does not throw; the next test covers base64 with
    // bad content, which does.
    EXPECT_FALSE(DecodeStockCopy("not base64!", Where()));
}

TEST_F(StockCopyTest, ACopyThatIsNotStocksOrHoldsARefusedStockFailsToRead) {
    // The four contents are a ticker of the wrong type, an object that is never closed, a negative
    // price and an empty ticker. The word breakJson ends each stock in the copy, which is why the
    // table parser refuses it inside a name.
    for (const std::string& json : {std::string("{\"shortName\":1}breakJson"), std::string("{\"shortName\":\"A\""),
                                    std::string("{\"shortName\":\"A\",\"currentStockPrice\":-1}breakJson"),
                                    std::string("{\"shortName\":\"\"}breakJson")}) {
        EXPECT_THROW((void)DecodeStockCopy(StringExtensions::ToBase64(json), Where()), GameError) << json;
    }
}

TEST_F(StockCopyTest, CopiesShareTheHoldingAndATickerThatReturnsShowsItAgain) {
    Stock stock(Where(), "MSFT", "Microsoft", 400.0f, 1.0f, 0.25f, 7'430'000'000, 3'000'000'000'000, "");
    const Stock copy = stock;
    // Setting shares works on a const stock because the number lives in the store under the
    // ticker, not in the object. The original therefore sees the 12 as well.
    ASSERT_TRUE(copy.SetMyShares(12));
    EXPECT_EQ(stock.GetMyShares(), 12);
    // The ticker leaves the table; the holding stays stored and shows when it returns.
    const StockTable without = ParseStockTable(kHeader + Row("AAPL", "Apple"), Where());
    EXPECT_EQ(without.stocks.size(), 1u);
    const StockTable back = ParseStockTable(kHeader + Row("MSFT", "Microsoft"), Where());
    ASSERT_EQ(back.stocks.size(), 1u);
    EXPECT_EQ(back.stocks[0].GetMyShares(), 12);
    // Duplicate tickers share one holding.
    const StockTable twice = ParseStockTable(kHeader + Row("MSFT", "A") + "\n" + Row("MSFT", "B"), Where());
    ASSERT_EQ(twice.stocks.size(), 2u);
    EXPECT_EQ(twice.stocks[1].GetMyShares(), 12);
}

TEST_F(StockCopyTest, AHoldingStoredWithAnotherTypeReadsZeroAndIsKept) {
    // The key is "myShares" followed by the ticker. Text is stored where a number is expected.
    store.Write("mySharesTSLA", ConflictPolicy::Latest, std::string("lots"));
    const Stock stock(Where(), "TSLA", "Tesla", 250.0f, 0.0f, 0.0f, 3'000'000'000, 1, "");
    EXPECT_EQ(stock.GetMyShares(), 0);
    // The write is refused, so a value of an unexpected type is not overwritten.
    EXPECT_FALSE(stock.SetMyShares(5));
    EXPECT_TRUE(capture.Contains("mySharesTSLA"));
    const auto kept = store.Read("mySharesTSLA");
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::get<std::string>(kept->value), "lots");
}

}  // namespace
}  // namespace bm
