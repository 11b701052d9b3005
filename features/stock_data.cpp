/*
 * Fetches the stock table, parses it into the scene's list and falls back to the saved copy when
 * the answer is unusable. A download goes from DownloadStockData through the HTTP client and the
 * scene's queue to DownloadFinished, which either replaces the list, has it saved and checks for
 * the achievement, or asks for the saved copy. Parsing tolerates bad rows one by one, while
 * decoding the saved copy gives up on the first bad piece. Each started download must end in one
 * DownloadFinished, which keeps the running count right.
 */
#include "features/stock_data.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/string_extensions.h"
#include "engine/log.h"
#include "platform/config.h"
#include "platform/http_client.h"
#include "saving/record_codec.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <exception>

namespace bm {

namespace {

// U+00A6 (broken bar) in UTF-8: the field delimiter once `","` is replaced.
constexpr std::string_view kDelimiter = "\xC2\xA6";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCopySeparator = "breakJson";
constexpr std::size_t kColumns = 8;

// Replaces every `","` by the delimiter and drops every other quote.
std::string Delimit(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '"') {
            // The loop's own step adds the third character. Two separators in a row mark an empty
            // field: "a","","b" becomes three fields with the middle one empty, and a comma inside
            // a field, as in "1,234", stays.
            text.push_back(c);
        } else if (i + 2 < body.size() && body[i + 1] == ',' && body[i + 2] == '"') {
            text.append(kDelimiter);
            i += 2;
        }
    }
    return text;
}

// Splits a line at the delimiter into at most `limit` fields (the rest stays in the last
// field's remainder, which is not used); returns the number of fields found up to the limit.
std::size_t SplitFields(std::string_view line, std::array<std::string_view, kColumns>& fields) {
    // The results are views into the line, and entries past the returned count keep what an
    // earlier line left there, so callers must check the count first.
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < kColumns) {
        const std::size_t end = line.find(kDelimiter, start);
        if (end == std::string_view::npos) {
            fields[count++] = line.substr(start);
            break;
        }
        fields[count++] = line.substr(start, end - start);
        start = end + kDelimiter.size();
    }
    return count;
}

bool IsLocalTable(std::string_view url) {
    return url.size() >= 5 && (url.substr(0, 5) == "file:" || url.substr(0, 5) == "FILE:");
}

}  // namespace

StockTable ParseStockTable(std::string_view body, const StockHoldingStore& where) {
    StockTable table;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
    const std::string text = Delimit(body);
    const std::string_view all(text);
    std::array<std::string_view, kColumns> fields{};
    std::size_t start = 0;
    // The bound is inclusive so that an empty body still gives one line, whose single field leaves
    // isTable false. The last line moves start beyond the size, which ends the loop.
    for (std::size_t lineNumber = 0; start <= all.size(); ++lineNumber) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNumber == 0) {
            if (SplitFields(line, fields) < kColumns) return table;
            table.isTable = true;
            continue;
        }
        try {
            if (SplitFields(line, fields) < kColumns) {
                throw GameError("IndexOutOfRangeException: the line has fewer than 8 fields");
            }
            table.stocks.emplace_back(where, fields);
        } catch (const std::exception& error) {
            table.skippedLines.push_back(std::string(kStockParseErrorPrefix) + std::to_string(lineNumber) + ": " +
                                         error.what());
        }
    }
    return table;
}

std::string EncodeStockCopy(const std::vector<Stock>& stocks) {
    return EncodeList(stocks);
}

std::optional<std::vector<Stock>> DecodeStockCopy(std::string_view stored, const StockHoldingStore& where) {
    std::string text;
    if (!StringExtensions::TryDecodeBase64Into(stored, text)) return std::nullopt;
    std::vector<Stock> stocks;
    const std::string_view all(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(kCopySeparator, start);
        if (end == std::string_view::npos) end = all.size();
        // The separator after the last stock leaves an empty piece, which is passed over; empty
        // text gives an empty list.
        if (end > start) {
            // The holding is not among the saved fields, so it is still null here. Validation
            // repeats the sheet's checks before the binding, and a throw drops the whole list.
            Stock stock = FromJson<Stock>(all.substr(start, end - start));
            ValidateStock(stock);
            stock.InitializeMySharesSave(where);
            stocks.push_back(std::move(stock));
        }
        start = end + kCopySeparator.size();
    }
    return stocks;
}

// ------------------------------------------------------------------------------- stock data

StockData::StockData(CityScene& scene) : scene_(scene) {}

StockData::~StockData() {
    for (const auto& transfer : transfers_) transfer->Cancel();
}

bool StockData::OwnAnyShares() const {
    if (!stocks) return false;
    return std::any_of(stocks->begin(), stocks->end(), [](const Stock& stock) { return stock.GetMyShares() != 0; });
}

// Moves the new list in whole, so references and places taken from the old list no longer hold;
// the revision rises even when the contents are equal.
void StockData::Replace(std::vector<Stock> list) {
    stocks = std::move(list);
    ++revision_;
}

// Zero means both the first place and no match, so a caller that must tell them apart has to
// compare the ticker at that place.
std::size_t StockData::IndexOfTicker(std::string_view ticker) const {
    if (!stocks) return 0;
    for (std::size_t i = 0; i < stocks->size(); ++i) {
        if ((*stocks)[i].shortName == ticker) return i;
    }
    return 0;
}

StockHoldingStore StockData::HoldingStore() const {
    return {&scene_.GetSaveStore(), &scene_.GetLog()};
}

std::string StockData::ConfiguredService(std::string_view key) const {
    const auto* config = scene_.GetServices().Find<GameConfig>();
    return config != nullptr ? config->Service(key) : std::string();
}

void StockData::Keep(std::shared_ptr<HttpTransfer> transfer) {
    // Every one is kept (a few per session): one still under way when the scene goes must be
    // cancelled, or its completion would be posted to a queue that is gone.
    transfers_.push_back(std::move(transfer));
}

void StockData::DownloadStockData(CityViewManager& /*hub*/) {
    // Counted before either path below, since both end in DownloadFinished, which takes it off
    // again.
    ++downloadsRunning_;
    const std::string url = ConfiguredService(kStockTableUrlKey);
    HttpClient* client = scene_.GetServices().Find<HttpClient>();
    if (client == nullptr || url.empty()) {
        // Still finished between frames, like a real answer.
        HttpResponse failed;
        failed.error = client == nullptr ? "no HTTP client" : "no stock table address configured";
        scene_.Queue().Post([this, failed] { DownloadFinished(failed); });
        return;
    }
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kStockTableTimeoutSeconds;
    Keep(client->Get(request, scene_.Queue(), [this](HttpResponse response) { DownloadFinished(response); }));
}

void StockData::DownloadFinished(const HttpResponse& response) {
    // The guard keeps the unsigned count from wrapping below zero when this is called directly,
    // without a started download.
    if (downloadsRunning_ > 0) --downloadsRunning_;
    Log& log = scene_.GetLog();
    SaveLoadManager& persistence = scene_.Persistence();
    if (!response.ok) {
        log.Warning("The stock table could not be downloaded (" + response.error + "); using the saved copy");
        persistence.LoadStockData();
        return;
    }
    StockTable table = ParseStockTable(response.body, HoldingStore());
    if (!table.isTable) {
        // An error or sign-in page served as a success must not replace the good copy.
        log.Warning(
            "The stock table's answer is not the table (its first line has fewer than 8 fields); "
            "using the saved copy");
        persistence.LoadStockData();
        return;
    }
    for (const std::string& line : table.skippedLines) log.Error(line);
    // The list goes in first, because OwnAnyShares reads it and the copy is to hold the new rows.
    // A table whose rows were all skipped still replaces the list, with an empty one.
    Replace(std::move(table.stocks));
    persistence.SaveStockData();
    if (OwnAnyShares()) scene_.Hub().UnlockAchievement(kShareholderAchievement);
}

void StockData::CheckReachability(std::function<void(bool)> done) {
    const std::string table = ConfiguredService(kStockTableUrlKey);
    const std::string probe = ConfiguredService(kReachabilityProbeUrlKey);
    HttpClient* client = scene_.GetServices().Find<HttpClient>();
    // Only a local table answers true here; the answer still goes through the queue, so done does
    // not run inside this call.
    if (IsLocalTable(table) || probe.empty() || client == nullptr) {
        const bool reachable = IsLocalTable(table);
        scene_.Queue().Post([done = std::move(done), reachable] { done(reachable); });
        return;
    }
    HttpRequest request;
    request.url = probe;
    request.timeoutSeconds = kReachabilityTimeoutSeconds;
    request.maxBodyBytes = 1024u * 1024u;
    Keep(client->Get(request, scene_.Queue(), [done = std::move(done)](HttpResponse response) { done(response.ok); }));
}

}  // namespace bm
