// Cost of the street traffic on the shipped layout, headless:
//   BM_TrafficFrame/N     one 60 Hz frame of N cars: every driver's step and one physics step
//                         (counters: ns per car, ns per physics step)
// Cars are spread over the lanes and driven for a while first, so junctions hold queues.
#include "cityview/city_scene.h"
#include "cityview/scene_data.h"
#include "cityview/traffic/vehicle_manager.h"
#include "support/city_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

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

}  // namespace
