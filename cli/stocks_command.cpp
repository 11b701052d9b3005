/*
 * Downloads the stock table into the data folder's save, and prints the saved copy as JSON.
 * RunStocksRefresh settles the address, downloads, parses, and writes the result under one key
 * only once the answer has proved to be a table. RunStocksList reads that key back through
 * StockStore::Copy and decodes it. Both give the parser or decoder a raw pointer to the open
 * store, so the StockStore has to stay alive while they work.
 */
#include "cli/stocks_command.h"

#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "features/stock_data.h"
#include "platform/config.h"
#include "platform/http_client.h"
#include "platform/paths.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "saving/save_keys.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

namespace bm::cli {

namespace {

// The data folder's save store (device copy only: a tool never writes the cloud copy).
struct StockStore {
    // With create false a missing save file leaves database and store null and makes no folder, so
    // listing does not start a save. With create true the folder is made when needed and the store
    // is opened.
    StockStore(const StocksOptions& options, Log& log, bool create) {
        const std::filesystem::path folder = DataDirectory(options.common.dataDir);
        const std::filesystem::path file = folder / kSaveDatabaseFileName;
        std::error_code error;
        if (!create && !std::filesystem::exists(file, error)) return;
        EnsureDirectory(folder, "saves");
        database = SaveDatabase::Open(file);
        SqliteSaveStoreOptions storeOptions;
        storeOptions.clock = &clock;
        storeOptions.log = &log;
        store = std::make_unique<SqliteSaveStore>(database, storeOptions);
        store->Initialise([] {}, [] {});
    }
    // Gives "" when there is no store, no such key or a value that is not text. The text is
    // returned as a copy because the pointer leads into the local result of Read.
    std::string Copy() const {
        if (!store) return {};
        const auto stored = store->Read(std::string(kStockDataKey));
        const std::string* text = stored ? std::get_if<std::string>(&stored->value) : nullptr;
        return text != nullptr ? *text : std::string();
    }

    // Declared before store, which is given its address: members are destroyed in reverse order,
    // so the clock outlives the store. For the same reason a StockStore must not be moved once
    // built.
    SystemClock clock;
    std::shared_ptr<SaveDatabase> database;
    std::unique_ptr<SqliteSaveStore> store;
};

// A configuration that cannot be read costs only a warning, and the refresh goes on with the
// default values.
GameConfig ReadConfig(const StocksOptions& options, Log& log) {
    try {
        return LoadGameConfig(ShippedConfigFile(AssetStore::DefaultRoot()),
                              ConfigDirectory(options.common.dataDir) / kConfigFileName);
    } catch (const std::exception& error) {
        log.Warning(std::string("Configuration not read, using the defaults: ") + error.what());
        return GameConfig{};
    }
}

// Turns the asynchronous request into a blocking call: the callback is queued for this thread, so
// answer is filled only when Drain runs after the wait. The queue and answer are declared before
// the client and therefore outlive it.
HttpResponse Download(const std::string& url) {
    MainThreadQueue queue;
    std::optional<HttpResponse> answer;
    const std::unique_ptr<HttpClient> client = MakeCurlHttpClient();
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kStockTableTimeoutSeconds;
    const auto transfer =
        client->Get(request, queue, [&answer](HttpResponse response) { answer = std::move(response); });
    // Waits 5 seconds longer than the request's own time-out, so a request that times out can
    // still deliver its own error.
    client->WaitUntilIdle(kStockTableTimeoutSeconds + 5.0);
    queue.Drain();
    if (!answer) {
        HttpResponse none;
        none.error = "no answer within the time-out";
        return none;
    }
    return *answer;
}

// The float's shortest form (254.49, not 254.49000549316406), as the saved copy writes it.
double Shortest(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = 0.0;
    if (error == std::errc()) std::from_chars(buffer, end, wide);
    return wide;
}

}  // namespace

int RunStocksRefresh(const StocksOptions& options) {
    return RunStocksRefresh(options, std::cout, std::cerr);
}

int RunStocksRefresh(const StocksOptions& options, std::ostream& out, std::ostream& err) {
    Log log(false, "");
    try {
        // An address given in the options wins, and the configuration is then not read at all.
        const std::string url = options.url.empty() ? ReadConfig(options, log).Service(kStockTableUrlKey) : options.url;
        const HttpResponse response = Download(url);
        if (!response.ok) {
            err << "brightmill stocks refresh: the table could not be downloaded: "
                << (url.empty() ? std::string("no stock table address configured") : response.error) << "\n";
            return 1;
        }
        // Opened only after the download succeeded, so a failed one does not touch the save.
        StockStore saved(options, log, true);
        const StockHoldingStore where{saved.store.get(), &log};
        StockTable table = ParseStockTable(response.body, where);
        if (!table.isTable) {
            err << "brightmill stocks refresh: the answer is not the stock table (its first line has fewer than 8 "
                   "fields); the saved copy is kept\n";
            return 1;
        }
        // Skipped lines are reported but do not fail the command; the rows that were read are
        // still saved.
        for (const std::string& line : table.skippedLines) err << line << "\n";
        saved.store->Write(std::string(kStockDataKey), ConflictPolicy::Latest, EncodeStockCopy(table.stocks));
        // Saves before reporting: if this throws, no "Loaded" line appears and the exit code is 1.
        saved.store->SaveNow();
        out << "Loaded " << table.stocks.size() << " rows, skipped " << table.skippedLines.size() << " lines\n";
        return 0;
    } catch (const std::exception& error) {
        err << "brightmill stocks refresh: " << PlainMessage(error) << "\n";
        return 1;
    }
}

int RunStocksList(const StocksOptions& options) {
    return RunStocksList(options, std::cout, std::cerr);
}

int RunStocksList(const StocksOptions& options, std::ostream& out, std::ostream& err) {
    Log log(false, "");
    try {
        StockStore saved(options, log, false);
        const StockHoldingStore where{saved.store.get(), &log};
        const std::optional<std::vector<Stock>> stocks = DecodeStockCopy(saved.Copy(), where);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // A copy that cannot be decoded is listed as an empty array, with exit code 0.
        for (const Stock& stock : stocks.value_or(std::vector<Stock>{})) {
            list.push_back({{"shortName", stock.shortName},
                            {"name", stock.name},
                            {"currentStockPrice", Shortest(stock.currentStockPrice)},
                            {"stockPriceChangeSinceClosure", Shortest(stock.stockPriceChangeSinceClosure)},
                            {"changeToday", Shortest(stock.changeToday)},
                            {"shares", stock.shares},
                            {"companyValue", stock.companyValue},
                            {"linkMoreInformation", stock.linkMoreInformation},
                            {"myShares", stock.GetMyShares()}});
        }
        // The whole text is built before anything is printed, so a dump that throws, as on invalid
        // UTF-8, leaves no partial JSON on out.
        out << list.dump(2) << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "brightmill stocks list: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
