// Feeds arbitrary bytes to the stock table parser and to the saved-copy reader. Parsing never
// fails as a whole; every stock it keeps must pass the row checks, be found by equality, and
// survive the saved copy unchanged. The reader either reads stocks or fails with GameError.
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "features/stock_data.h"
#include "platform/memory_save_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    bm::ManualClock clock;
    bm::Log log(false, "");
    bm::MemorySaveStore store(&clock);
    const bm::StockHoldingStore where{&store, &log};

    const bm::StockTable table = bm::ParseStockTable(input, where);
    if (!table.isTable && (!table.stocks.empty() || !table.skippedLines.empty())) std::abort();
    for (const bm::Stock& stock : table.stocks) {
        bm::ValidateStock(stock);  // a kept stock that fails here would be a bug
        if (std::find(table.stocks.begin(), table.stocks.end(), stock) == table.stocks.end()) std::abort();
    }
    const std::string copy = bm::EncodeStockCopy(table.stocks);
    const auto read = bm::DecodeStockCopy(copy, where);
    if (table.stocks.empty() ? read.has_value() : (!read || *read != table.stocks)) std::abort();

    try {
        (void)bm::DecodeStockCopy(input, where);
    } catch (const bm::GameError&) {
    }
    return 0;
}
