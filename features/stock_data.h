#pragma once

#include "features/stock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class CityScene;
class CityViewManager;
class HttpTransfer;
struct HttpResponse;

inline constexpr std::string_view kStockParseErrorPrefix = "GOOGLE SHEETS EXCEPTION: Could not parse line ";
inline constexpr std::string_view kShareholderAchievement = "Shareholder";
inline constexpr double kStockTableTimeoutSeconds = 10.0;
inline constexpr double kReachabilityTimeoutSeconds = 3.0;
// The configuration keys of [services].
inline constexpr std::string_view kStockTableUrlKey = "stock_table_url";
inline constexpr std::string_view kReachabilityProbeUrlKey = "reachability_probe_url";
inline constexpr std::string_view kStockQuoteUrlKey = "stock_quote_url";

// What a downloaded body gives.
struct StockTable {
    // False when the body is not the table at all: its header line does not split into eight
    // fields (an error or sign-in page served with status 200). Such an answer is a failed
    // request; a real table without rows is a table.
    bool isTable = false;
    std::vector<Stock> stocks;
    // One "GOOGLE SHEETS EXCEPTION: Could not parse line <i>: <error>" per skipped line.
    std::vector<std::string> skippedLines;
};

// The sheet's CSV export: `","` separates fields, every other quote goes, line 0 is the header.
// A byte-order mark and carriage returns before the line feeds are dropped.
StockTable ParseStockTable(std::string_view body, const StockHoldingStore& where);

// The saved copy: each stock's JSON followed by "breakJson", Base64; "" for an empty list.
std::string EncodeStockCopy(const std::vector<Stock>& stocks);
// None when nothing is stored (empty or not Base64). GameError when a piece is not a stock's
// JSON or is a stock the sheet would have refused. Every stock read binds its holding.
std::optional<std::vector<Stock>> DecodeStockCopy(std::string_view stored, const StockHoldingStore& where);

// The scene's list of listed stocks: absent until the first successful download or load of
// the saved copy, replaced as a whole by each of them, in the sheet's order. It also owns the
// scene's transfers and drops their completions when the scene goes.
class StockData {
public:
    explicit StockData(CityScene& scene);
    ~StockData();
    StockData(const StockData&) = delete;
    StockData& operator=(const StockData&) = delete;

    // Absent or empty.
    bool NotLoaded() const { return !stocks || stocks->empty(); }
    // Some listed stock has a non-zero holding.
    bool OwnAnyShares() const;
    const std::optional<std::vector<Stock>>& Stocks() const { return stocks; }
    void Replace(std::vector<Stock> list);
    // How often the list was replaced (windows that hold a place in it look again).
    std::uint64_t Revision() const { return revision_; }
    // The place of the first stock with this ticker, else 0 (the list must not be empty).
    std::size_t IndexOfTicker(std::string_view ticker) const;

    // The download sequence: GET of the configured table (10 s), then, on a failure or an
    // answer that is not the table, the saved copy; otherwise the parsed rows replace the list,
    // the saved copy is rewritten and holding any share unlocks "Shareholder".
    void DownloadStockData(CityViewManager& hub);
    // The list window's check of the network: a local table needs none; without a probe
    // address the network counts as unreachable. `done(reachable)` runs on the main thread.
    void CheckReachability(std::function<void(bool)> done);
    // Downloads started and not finished.
    std::size_t DownloadsRunning() const { return downloadsRunning_; }

    // What a finished download does (public for the command line and tests).
    void DownloadFinished(const HttpResponse& response);

    StockHoldingStore HoldingStore() const;

    std::optional<std::vector<Stock>> stocks;

private:
    void Keep(std::shared_ptr<HttpTransfer> transfer);
    std::string ConfiguredService(std::string_view key) const;

    CityScene& scene_;
    std::uint64_t revision_ = 0;
    std::size_t downloadsRunning_ = 0;
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;
    // Completions check it: the scene may go before a completion is drained.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace bm
