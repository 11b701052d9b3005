#include "engine/mesh_builder.h"
#include "engine/model.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bm {
namespace {

// A city of buildings, each on its own 1 s timer, stepped at 60 frames a second: the frame's
// cost with a sixtieth of the timers due in it.
void BM_SchedulerFrameWithTimers(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    test::EngineFixture engine;
    Node& city = engine.scene.CreateNode("City");
    long fired = 0;
    for (int i = 0; i < count; ++i) {
        Node& building = city.CreateChild("Building" + std::to_string(i));
        engine.scene.GetScheduler().Repeat(&building, i * (1.0 / count), 1.0, [&fired] { ++fired; });
    }
    for (auto _ : state) engine.scene.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(fired);
    state.counters["ns_per_timer_run"] = benchmark::Counter(static_cast<double>(fired) * 1e-9,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerFrameWithTimers)->Arg(1000)->Arg(10000);

// Every timer due in every frame, in an order unrelated to the order they were made in (as
// the buildings' random first delays make it): the scheduler's own cost per run.
void BM_SchedulerEveryTimerEveryFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    test::EngineFixture engine;
    Node& city = engine.scene.CreateNode("City");
    Random random(5);
    long fired = 0;
    for (int i = 0; i < count; ++i) {
        Node& building = city.CreateChild("Building" + std::to_string(i));
        engine.scene.GetScheduler().Repeat(&building, random.NextDouble() * 10.0, 10.0, [&fired] { ++fired; });
    }
    for (auto _ : state) engine.scene.Frame(10.0);
    benchmark::DoNotOptimize(fired);
    state.counters["ns_per_timer_run"] = benchmark::Counter(static_cast<double>(fired) * 1e-9,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SchedulerEveryTimerEveryFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A short delay made and run again and again among 10,000 waiting timers (windows, dialogs).
void BM_SchedulerOneShotAmong10000Timers(benchmark::State& state) {
    test::EngineFixture engine;
    Node& city = engine.scene.CreateNode("City");
    Scheduler& scheduler = engine.scene.GetScheduler();
    for (int i = 0; i < 10000; ++i) scheduler.Repeat(&city, 100.0 + i * 0.001, 100.0, [] {});
    long fired = 0;
    for (auto _ : state) {
        scheduler.Delay(&city, 0.0, [&fired] { ++fired; });
        scheduler.Advance(0.0);
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerOneShotAmong10000Timers);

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
