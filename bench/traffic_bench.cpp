// Cost of the street traffic on the shipped layout, headless:
//   BM_TrafficFrame/N     one 60 Hz frame of N cars: every driver's step and one physics step
//                         (counters: ns per car, ns per physics step)
//   BM_TrafficFrameColdCache/N  the same frame after something swept 64 MB through the caches,
//                         as the desktop program's drawing does between two updates: the cost
//                         of the physics and the drivers' memory rather than their arithmetic
// Cars are spread over the lanes and driven for a while first, so junctions hold queues.
#include "cityview/city_scene.h"
#include "cityview/scene_data.h"
#include "cityview/traffic/vehicle_manager.h"
#include "support/city_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace bm;

struct TrafficCity {
    explicit TrafficCity(int cars) : world(test::CityWorld::Content::Real, false) {
        layout = LoadSceneData(world.assets, kCurrentLayoutAsset);
        CitySceneOptions options{world.clock, world.log, world.assets, world.saveStore, world.settings, 3, "1.4.0",
                                 PlotLayouts{layout.plots, {}}};
        options.traffic = false;
        world.scene = std::make_unique<CityScene>(std::move(options));
        VehicleManager::Options managerOptions;
        managerOptions.layout = &layout;
        managerOptions.qualityLevel = 5;
        manager = &world.scene->CreateNode("VehicleManager").AddBehavior<VehicleManager>(*world.scene, managerOptions);
        world.scene->StartPending();
        // A few cars per lane, about 6 units apart.
        manager->FillStreets(cars);
        for (int frame = 0; frame < 120; ++frame) world.scene->Frame(1.0 / 60.0);
    }

    test::CityWorld world;
    SceneData layout;
    VehicleManager* manager = nullptr;
};

void BM_TrafficFrame(benchmark::State& state) {
    TrafficCity city(static_cast<int>(state.range(0)));
    const auto cars = static_cast<double>(city.manager->AllCarsInScene().size());
    for (auto _ : state) city.world.scene->Frame(1.0 / 60.0);
    state.counters["cars"] = cars;
    state.counters["ns_per_car"] = benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.counters["ns_per_physics_step"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficFrame)->Arg(25)->Arg(150)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_TrafficFrameColdCache(benchmark::State& state) {
    TrafficCity city(static_cast<int>(state.range(0)));
    const auto cars = static_cast<double>(city.manager->AllCarsInScene().size());
    // Larger than the last-level cache of the machines the game runs on.
    std::vector<std::uint64_t> sweep(64u * 1024u * 1024u / sizeof(std::uint64_t), 1);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < sweep.size(); i += 8) sum += ++sweep[i];  // one write per cache line
        state.ResumeTiming();
        city.world.scene->Frame(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["cars"] = cars;
    state.counters["ns_per_car"] = benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
// A fixed count: the sweep, not the frame, is most of each iteration's time.
BENCHMARK(BM_TrafficFrameColdCache)->Arg(150)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
