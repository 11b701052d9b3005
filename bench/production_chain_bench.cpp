#include "support/company_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bm {
namespace {

// A grown city: per production company a warehouse, 5 factories (products 1, 2, 3, 1, 2),
// 5 shops and 3 products; suburbs of every level; service headquarters; a chief executive.
// Production (5 factories of 20 employees) falls short of what the shops offer, so stock runs
// out and the out-of-stock path (problems, factories of a product, hiring) is part of the run.
struct BenchCity {
    explicit BenchCity(int scale)
        : productionCompanies(100 * scale),
          suburbs(2000 * scale),
          services(20 * scale),
          city(productionCompanies * 11 + suburbs + services) {
        city.Hire(5, 25000);
        city.SetAutoUpgrade(false);
        city.Money().SetMoney(1'000'000'000);
        for (int c = 0; c < productionCompanies; ++c) {
            BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 3);
            CompanyProperties& company = city.Found(warehouse, "Company " + std::to_string(c));
            const float costs[] = {10.0f, 25.0f, 60.0f};
            std::int32_t ids[3];
            for (int p = 0; p < 3; ++p) {
                Product& product =
                    city.AddProduct(company, "Product " + std::to_string(p), costs[p], costs[p] * 2.5f, 1 + p);
                product.demand = 3.0f + static_cast<float>(p);
                product.stock = 200;
                ids[p] = product.productId;
            }
            for (int f = 0; f < 5; ++f) city.Join(BuildingType::Factory, company, ids[f % 3], 20);
            for (int s = 0; s < 5; ++s) city.Join(BuildingType::Commercial, company, 0, 10, 2);
        }
        for (int s = 0; s < suburbs; ++s) {
            BuildingProperties& house = city.Place(BuildingType::RealEstate, 1 + s % 5);
            house.tenants = static_cast<float>(house.GetMaxTenants());
        }
        for (int h = 0; h < services; ++h) {
            BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 2);
            city.Found(hq, "Service " + std::to_string(h)).demand = 25.0f;
            hq.employees = 3;
        }
        for (const BuildingProperties& record : city.Persistence().buildingProperties) {
            if (BuildingBehavior* behavior = city.world.Hub().GetPlotById(record.plotId)->buildingBehavior) {
                behaviors.push_back(behavior);
                if (record.buildingType != BuildingType::RealEstate) chainBehaviors.push_back(behavior);
            }
        }
        // Started like a launched city (their timers exist; no frame runs them here).
        city.City().StartPending();
        buildings = city.Persistence().buildingProperties.ToVector();
        companies = city.Persistence().companyProperties.ToVector();
    }

    // Back to the state the city was built with, so every run does the same work. As a load
    // does, each behaviour is handed its (new) record: the catch-up step resolves nothing.
    void Restore() {
        BuildingPropertiesList& records = city.Persistence().buildingProperties;
        records.Assign(buildings);
        city.Persistence().companyProperties.Assign(companies);
        city.Money().SetMoney(1'000'000'000);
        for (BuildingBehavior* behavior : behaviors) behavior->UseRecord(*records.Find(behavior->plot->GetPlotId()));
    }

    int productionCompanies;
    int suburbs;
    int services;
    test::ChainCity city;
    std::vector<BuildingBehavior*> behaviors;
    std::vector<BuildingBehavior*> chainBehaviors;
    std::vector<BuildingProperties> buildings;
    std::vector<CompanyProperties> companies;
};

BenchCity& CityOfScale(int scale) {
    // Built once per scale for the whole benchmark run; the benchmarks restore it between runs.
    static std::unique_ptr<BenchCity> cities[11];
    if (!cities[scale]) cities[scale] = std::make_unique<BenchCity>(scale);
    return *cities[scale];
}

void RunCycle(benchmark::State& state, bool catchUp, bool chainOnly) {
    BenchCity& bench = CityOfScale(static_cast<int>(state.range(0)));
    const std::vector<BuildingBehavior*>& behaviors = chainOnly ? bench.chainBehaviors : bench.behaviors;
    const std::int64_t time = catchUp ? 36000 : 10;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Restore();
        state.ResumeTiming();
        for (BuildingBehavior* behavior : behaviors) behavior->BuildingBackgroundProcess(catchUp, time);
    }
    state.counters["buildings"] = static_cast<double>(behaviors.size());
    state.counters["ns_per_building"] =
        benchmark::Counter(static_cast<double>(behaviors.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One live tick of every building (the 10 s cycle of a city of 300 buildings or more).
void BM_LiveCycle(benchmark::State& state) {
    RunCycle(state, false, false);
}
// One offline catch-up of 36000 s over every building.
void BM_CatchUp(benchmark::State& state) {
    RunCycle(state, true, false);
}
// The same over the production chain and the headquarters alone (no suburbs).
void BM_ChainLiveCycle(benchmark::State& state) {
    RunCycle(state, false, true);
}
void BM_ChainCatchUp(benchmark::State& state) {
    RunCycle(state, true, true);
}

// What a frame pays once when its first tick asks the city-wide lookups.
void BM_IndexRebuild(benchmark::State& state) {
    BenchCity& bench = CityOfScale(static_cast<int>(state.range(0)));
    const CompanyProperties& company = *bench.city.Persistence().companyProperties.begin();
    for (auto _ : state) {
        bench.city.Persistence().companyProperties.Index().Invalidate();
        benchmark::DoNotOptimize(company.products[0].GetAllFactoriesWhereProductIsProduced(bench.city.City()));
    }
}

BENCHMARK(BM_LiveCycle)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatchUp)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainLiveCycle)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainCatchUp)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexRebuild)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bm
