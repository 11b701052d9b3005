// One backup of a save holding 10,000 buildings (the building list is one text value of about
// 4 MB, as the game stores it) with SQLite's online backup API, then the pruning of the set.
#include "engine/clock.h"
#include "platform/save_backups.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "support/temp_directory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kBuildings = 10'000;

void BackupOfTenThousandBuildings(benchmark::State& state) {
    bm::test::TempDirectory data;
    const std::filesystem::path database = data.Path() / bm::kSaveDatabaseFileName;
    {
        bm::ManualClock clock;
        bm::SqliteSaveStoreOptions options;
        options.clock = &clock;
        bm::SqliteSaveStore store(bm::SaveDatabase::Open(database), options);
        store.Initialise({}, {});
        // A record of a building's size in Base64, 10,000 times.
        const std::string record(400, 'Q');
        std::string buildings;
        buildings.reserve(record.size() * kBuildings);
        for (int i = 0; i < kBuildings; ++i) buildings += record;
        store.Write("buildingProperties", bm::ConflictPolicy::Latest, buildings);
        store.Write("money", bm::ConflictPolicy::Latest, std::int64_t{123'456'789});
        store.SaveNow();
    }
    bm::SaveBackups backups(data.Path());
    std::int64_t now = 1'700'000'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(backups.Create(database, now));
        now += 3600;
    }
}
BENCHMARK(BackupOfTenThousandBuildings)->Unit(benchmark::kMillisecond);

}  // namespace
