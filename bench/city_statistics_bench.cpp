// What the city statistics add to a catch-up: one sample of a city ten times the production
// chain's (about 31,000 buildings): money, balance per hour, inhabitants, total wealth and
// buildings, then the row written to the save database.
#include "cityview/city_statistics_recorder.h"
#include "cityview/city_view_manager.h"
#include "economy/company_operations.h"
#include "saving/city_properties.h"
#include "platform/save_database.h"
#include "support/company_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace bm {
namespace {

struct StatisticsCity {
    StatisticsCity() : city(1000 * 11 + 20000 + 200) {
        for (int c = 0; c < 1000; ++c) {
            BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 3);
            CompanyProperties& company = city.Found(warehouse, "Company " + std::to_string(c));
            std::int32_t ids[3];
            for (int p = 0; p < 3; ++p) {
                Product& product = city.AddProduct(company, "Product " + std::to_string(p), 10.0f, 25.0f, 1 + p);
                product.demand = 3.0f;
                ids[p] = product.productId;
            }
            for (int f = 0; f < 5; ++f) city.Join(BuildingType::Factory, company, ids[f % 3], 20);
            for (int s = 0; s < 5; ++s) city.Join(BuildingType::Commercial, company, 0, 10, 2);
        }
        for (int s = 0; s < 20000; ++s) {
            BuildingProperties& house = city.Place(BuildingType::RealEstate, 1 + s % 5);
            house.tenants = static_cast<float>(house.GetMaxTenants());
        }
        for (int h = 0; h < 200; ++h) {
            BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 2);
            city.Found(hq, "Service " + std::to_string(h)).demand = 25.0f;
            hq.employees = 3;
        }
        recorder = &city.City().CreateNode("CityStatistics").AddBehavior<CityStatisticsRecorder>(city.City());
    }
    test::ChainCity city;
    CityStatisticsRecorder* recorder = nullptr;
};

// The city takes seconds to build: a fixed count of iterations runs the function once.
void BM_StatisticsSampleOfTheTenfoldCity(benchmark::State& state) {
    StatisticsCity city;
    for (auto _ : state) benchmark::DoNotOptimize(city.recorder->Sample(CityStatisticsRecorder::kCatchUpSource));
}
BENCHMARK(BM_StatisticsSampleOfTheTenfoldCity)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The row of one sample into a save database that already holds a week of them.
void BM_StatisticsSampleWritten(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brightmill-statistics-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto database = SaveDatabase::Open(folder / kSaveDatabaseFileName);
    CityStatisticsSample sample{1'700'000'000, "catch-up", 5'000'000, 80'000, 9'000'000, 31'200};
    sample.incomePerHour = 540'000;
    for (std::int64_t t = sample.takenAtUnixSeconds - 7 * 86'400; t < sample.takenAtUnixSeconds;
         t += 600) {
        CityStatisticsSample old = sample;
        old.takenAtUnixSeconds = t;
        database->AppendStatistics(old, 0);
    }
    for (auto _ : state) {
        database->AppendStatistics(sample, sample.takenAtUnixSeconds - kCityStatisticsKeptSeconds);
        ++sample.takenAtUnixSeconds;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StatisticsSampleWritten)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bm
namespace bm {
namespace {
// The sample's parts on their own: 0 the balance per hour, 1 total wealth, 2 inhabitants,
// 3 buildings.
void BM_StatisticsSampleParts(benchmark::State& state) {
    StatisticsCity city;
    CityScene& scene = city.city.City();
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(GetCityFinancialBalance(scene)); break;
            case 1: benchmark::DoNotOptimize(scene.Hub().GetTotalWealth()); break;
            case 2: benchmark::DoNotOptimize(CityProperties::GetInhabitants(scene)); break;
            default: benchmark::DoNotOptimize(CityProperties::GetBuildingCount(scene)); break;
        }
    }
}
BENCHMARK(BM_StatisticsSampleParts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->Iterations(50);
}  // namespace
}  // namespace bm
