// Main-thread cost of a 10,000-row stock table: parsing the downloaded body, writing and reading
// the saved copy, and filling the list window with every row. Each must stay within one 60 Hz
// frame (16 ms). Run with --benchmark_format=json.

#include "cityview/city_view_manager.h"
#include "features/stock_data.h"
#include "support/city_fixture.h"
#include "ui/city_interface.h"
#include "ui/stock_exchange_list_window.h"
#include "ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 10'000;

std::string Table(int rows) {
    std::string body =
        "\"Ticker\",\"Name\",\"Price\",\"Change\",\"Change Today (%)\",\"Shares\",\"Market Value\",\"Link\"\n";
    for (int i = 0; i < rows; ++i) {
        const std::string ticker = "T" + std::to_string(i);
        body += "\"" + ticker + "\",\"Company number " + std::to_string(i) + ", Inc.\",\"" +
                std::to_string(10 + i % 500) + ".25\",\"-1.5\",\"" + std::to_string(i % 7) + ".12\",\"" +
                std::to_string(1'000'000 + i) + "\",\"" + std::to_string(25'000'000'000LL + i) +
                "\",\"https://finance.example/quote/" + ticker + "\"\n";
    }
    return body;
}

struct Holdings {
    bm::ManualClock clock;
    bm::Log log{false, ""};
    bm::MemorySaveStore store{&clock};
    bm::StockHoldingStore Where() { return {&store, &log}; }
};

// The store already knows the tickers' holdings after the first run, as it does after the
// saved copy was read at launch.
void BM_ParseStockTable(benchmark::State& state) {
    const std::string body = Table(kRows);
    Holdings holdings;
    for (auto _ : state) {
        bm::StockTable table = bm::ParseStockTable(body, holdings.Where());
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseStockTable)->Unit(benchmark::kMillisecond);

void BM_EncodeStockCopy(benchmark::State& state) {
    Holdings holdings;
    const bm::StockTable table = bm::ParseStockTable(Table(kRows), holdings.Where());
    for (auto _ : state) benchmark::DoNotOptimize(bm::EncodeStockCopy(table.stocks));
}
BENCHMARK(BM_EncodeStockCopy)->Unit(benchmark::kMillisecond);

void BM_DecodeStockCopy(benchmark::State& state) {
    Holdings holdings;
    const std::string copy = bm::EncodeStockCopy(bm::ParseStockTable(Table(kRows), holdings.Where()).stocks);
    for (auto _ : state) benchmark::DoNotOptimize(bm::DecodeStockCopy(copy, holdings.Where()));
}
BENCHMARK(BM_DecodeStockCopy)->Unit(benchmark::kMillisecond);

// Building every row of the open list window (the rows of the previous fill are gone first).
void BM_FillStockList(benchmark::State& state) {
    bm::test::CityWorld world;
    world.Create(bm::test::PlotRow(1));
    world.Launch();
    world.City().Frame(0.1);
    bm::StockData& data = world.City().Stocks();
    data.Replace(bm::ParseStockTable(Table(kRows), data.HoldingStore()).stocks);
    world.Hub().Interface().Windows().OpenStockExchange(true);
    world.City().Frame(0.1);
    world.City().Frame(0.1);
    auto* list = world.Hub().Interface().Windows().Container().GetBehaviorInDescendants<bm::ui::StockExchangeList>();
    if (list == nullptr || list->RowCount() != static_cast<std::size_t>(kRows)) {
        state.SkipWithError("the list window did not fill");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        list->FetchingCompleted("never matches anything");
        world.City().Frame(0.0);
        state.ResumeTiming();
        list->FetchingCompleted("");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillStockList)->Unit(benchmark::kMillisecond);

}  // namespace
