#include "engine/mesh_builder.h"
#include "engine/model.h"
#include "support/engine_fixture.h"

#include <benchmark/benchmark.h>

namespace bm {
namespace {

// A city of a thousand buildings, each on its own 1 s timer, stepped at 60 frames a second.
void BM_SchedulerFrameWith1000Timers(benchmark::State& state) {
    test::EngineFixture engine;
    Node& city = engine.scene.CreateNode("City");
    long fired = 0;
    for (int i = 0; i < 1000; ++i) {
        Node& building = city.CreateChild("Building" + std::to_string(i));
        engine.scene.GetScheduler().Repeat(&building, i * 0.001, 1.0, [&fired] { ++fired; });
    }
    for (auto _ : state) engine.scene.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerFrameWith1000Timers);

void BM_BuildHouseMesh(benchmark::State& state) {
    const ModelDefinition model = ParseModel("Models/Bench", R"({"parts": [
        {"shape": "box", "size": [6, 3, 5], "color": "#E8DCC4"},
        {"shape": "prism", "size": [6.6, 2, 5.6], "offset": [0, 3, 0], "color": "#A23E2C"},
        {"shape": "cylinder", "size": [0.6, 1.8, 0.6], "offset": [1.8, 3.4, -1], "sides": 12, "color": "#7A7A7A"}]})");
    for (auto _ : state) benchmark::DoNotOptimize(BuildMesh(model));
}
BENCHMARK(BM_BuildHouseMesh);

}  // namespace
}  // namespace bm
