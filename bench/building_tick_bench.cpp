// Cost of the building simulation: one full cycle of live ticks over a city, per building.
//   BM_BuildingTicks           each building's tick called in turn (the economy's own cost)
//   BM_BuildingTicksByTimers   the same cycle driven by the scene's timers and frames
#include "economy/building_behavior.h"
#include "support/city_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace bm;

// A city of `buildings` level-3 homes on synthetic plots, every behaviour started.
struct BenchCity {
    explicit BenchCity(int buildings) : world(test::CityWorld::Content::Synthetic, false) {
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 10, BuildingType::RealEstate, {{1, {"B/Home"}}}));
        world.AddBoxModel("B/Home", 8, 8);
        world.Create(test::PlotRow(buildings));
        world.City().StartPending();
        world.Money().LoadMoney();
        for (int i = 1; i <= buildings; ++i) {
            BuildingProperties record("Plot (" + std::to_string(i) + ")", "Home", 3, 1000, BuildingType::RealEstate);
            record.buildingPropertiesId = "Suburbs";
            record.tenants = 5.0f;
            world.Persistence().AddBuildingProperties(std::move(record));
        }
        world.Hub().LoadAllBuildings();
        world.City().StartPending();
        for (PlotBehavior* plot : world.Hub().PlotBehaviors()) behaviors.push_back(plot->buildingBehavior);
    }

    // Keeps the homes from filling up over many cycles, so every cycle does the same work.
    void ResetTenants() {
        for (BuildingProperties& record : world.Persistence().buildingProperties) record.tenants = 5.0f;
    }

    test::CityWorld world;
    std::vector<BuildingBehavior*> behaviors;
};

void BM_BuildingTicks(benchmark::State& state) {
    BenchCity city(static_cast<int>(state.range(0)));
    std::int64_t cycles = 0;
    for (auto _ : state) {
        for (BuildingBehavior* behavior : city.behaviors)
            behavior->BuildingBackgroundProcess(false, behavior->cycleTime);
        if (++cycles % 64 == 0) {
            state.PauseTiming();
            city.ResetTenants();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(city.world.Money().Money());
    const auto ticks = static_cast<double>(state.iterations()) * static_cast<double>(city.behaviors.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(ticks));
    state.counters["ns_per_building_tick"] =
        benchmark::Counter(ticks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildingTicksByTimers(benchmark::State& state) {
    BenchCity city(static_cast<int>(state.range(0)));
    const double cycle = static_cast<double>(city.behaviors.front()->cycleTime);
    std::int64_t cycles = 0;
    for (auto _ : state) {
        city.world.City().Frame(cycle);
        if (++cycles % 64 == 0) {
            state.PauseTiming();
            city.ResetTenants();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(city.world.Money().Money());
    const auto ticks = static_cast<double>(state.iterations()) * static_cast<double>(city.behaviors.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(ticks));
    state.counters["ns_per_building_tick"] =
        benchmark::Counter(ticks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BuildingTicks)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildingTicksByTimers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
