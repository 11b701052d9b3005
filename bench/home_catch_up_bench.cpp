// The offline catch-up of homes: one tick of 36,000 s (7,200 growth steps) per home.
//   BM_HomeCatchUp/0   full homes of levels 1 to 5 (they overfill at once and are held at the limit)
//   BM_HomeCatchUp/1   homes at level 10 with 1 to 600 tenants, which grow all 7,200 steps
#include "economy/building_behavior.h"
#include "support/city_fixture.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using namespace bm;

constexpr int kHomes = 1000;

struct HomeCity {
    explicit HomeCity(bool growing) : world(test::CityWorld::Content::Synthetic, false) {
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 10, BuildingType::RealEstate, {{1, {"B/Home"}}}));
        world.AddBoxModel("B/Home", 8, 8);
        world.Create(test::PlotRow(kHomes));
        world.City().StartPending();
        world.Money().LoadMoney();
        for (int i = 1; i <= kHomes; ++i) {
            const std::int32_t level = growing ? 10 : 1 + i % 5;
            BuildingProperties record("Plot (" + std::to_string(i) + ")", "Home", level, 1000,
                                      BuildingType::RealEstate);
            record.buildingPropertiesId = "Suburbs";
            record.tenants =
                growing ? static_cast<float>(1 + (i * 37) % 600) + 0.25f : static_cast<float>(level * level * level);
            startTenants.push_back(record.tenants);
            world.Persistence().AddBuildingProperties(std::move(record));
        }
        world.Hub().LoadAllBuildings();
        world.City().StartPending();
        for (PlotBehavior* plot : world.Hub().PlotBehaviors()) behaviors.push_back(plot->buildingBehavior);
    }

    void ResetTenants() {
        std::size_t i = 0;
        for (BuildingProperties& record : world.Persistence().buildingProperties) record.tenants = startTenants[i++];
    }

    test::CityWorld world;
    std::vector<float> startTenants;
    std::vector<BuildingBehavior*> behaviors;
};

void BM_HomeCatchUp(benchmark::State& state) {
    HomeCity city(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        city.ResetTenants();
        state.ResumeTiming();
        for (BuildingBehavior* behavior : city.behaviors) behavior->BuildingBackgroundProcess(true, 36'000);
    }
    // The same sum before and after a change of the growth loop means the same tenants, bit for bit.
    double tenantBits = 0.0;
    for (const BuildingProperties& record : city.world.Persistence().buildingProperties) {
        tenantBits += static_cast<double>(std::bit_cast<std::uint32_t>(record.tenants));
    }
    state.counters["tenant_bits_sum"] = tenantBits;
    const auto homes = static_cast<double>(state.iterations()) * kHomes;
    state.counters["us_per_home"] =
        benchmark::Counter(homes * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HomeCatchUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
