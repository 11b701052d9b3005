// One SaveNow of 200 changed values on the desktop SQLite save store in a temporary folder,
// with and without a cloud copy in a sync folder. Only SaveNow is timed.
#include "engine/clock.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "support/temp_directory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kChangedValues = 200;

// 200 values of the kinds the game keeps: texts holding encoded records, money and holdings in
// 64 bits, counters, multipliers, flags and the last-online moment.
void WriteChanges(bm::SaveStore& store, std::int64_t round) {
    const std::string record(600, static_cast<char>('A' + round % 26));
    for (int i = 0; i < kChangedValues; ++i) {
        const std::string key = "value" + std::to_string(i);
        switch (i % 6) {
            case 0:
                store.Write(key, bm::ConflictPolicy::Latest, record + std::to_string(round));
                break;
            case 1:
                store.Write(key, bm::ConflictPolicy::Latest, std::int64_t{round * 1'000'003 + i});
                break;
            case 2:
                store.Write(key, bm::ConflictPolicy::Highest, static_cast<std::int32_t>(round + i));
                break;
            case 3:
                store.Write(key, bm::ConflictPolicy::Latest, 1.0f + static_cast<float>(round) * 0.01f);
                break;
            case 4:
                store.Write(key, bm::ConflictPolicy::Highest, round % 2 == 0);
                break;
            default:
                store.Write(key, bm::ConflictPolicy::Latest, bm::DateTime{1'700'000'000 + round, 3600});
                break;
        }
    }
}

void SaveNow(benchmark::State& state, bool withCloudCopy) {
    bm::test::TempDirectory data;
    bm::test::TempDirectory sync;
    bm::ManualClock clock;
    bm::SqliteSaveStoreOptions options;
    options.clock = &clock;
    if (withCloudCopy) options.syncFolder = sync.Path();
    bm::SqliteSaveStore store(bm::SaveDatabase::Open(data.Path() / bm::kSaveDatabaseFileName), options);
    store.Initialise({}, {});
    std::int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clock.Advance(1.0);
        WriteChanges(store, ++round);
        state.ResumeTiming();
        store.SaveNow();
    }
    state.counters["per_value"] =
        benchmark::Counter(kChangedValues, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SaveNowDeviceOnly(benchmark::State& state) {
    SaveNow(state, false);
}
BENCHMARK(SaveNowDeviceOnly)->Unit(benchmark::kMillisecond);

void SaveNowWithCloudCopy(benchmark::State& state) {
    SaveNow(state, true);
}
BENCHMARK(SaveNowWithCloudCopy)->Unit(benchmark::kMillisecond);

}  // namespace
