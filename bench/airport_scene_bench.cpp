// The airport's scene and its destination table.
//   BM_AirportSceneFrame       one frame of the scene with six airplanes on approach and
//                              roll-out at once (six runways); counts heap allocations a frame
//   BM_GetAllDestinations      reading and parsing the shipped "AirportDatabase", as every
//                              decision of the chief executive does
#include "cityview/airport_behavior.h"
#include "engine/asset_store.h"
#include "engine/log.h"
#include "features/destination.h"
#include "support/city_fixture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Heap allocations of this benchmark binary, to show that a frame of moving airplanes makes none.
std::atomic<std::int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace bm;

constexpr int kAirplanes = 6;

struct BenchAirport {
    BenchAirport() : world(test::CityWorld::Content::Synthetic, false) {
        world.AddCatalogueEntry("1_Airport",
                                test::CatalogueEntryJson(1000, 1, BuildingType::Airport, {{1, {"B/Airport"}}}));
        world.AddBoxModel("B/Airport", 30, 30);
        AirportPoints points;
        for (int r = 0; r < kAirplanes; ++r) {
            const float z = -10.0f * static_cast<float>(r);
            points.runways.push_back(
                {{{40, 0.2f, z}, 270}, {{8, 0.2f, z}, 270}, {{-100, 45, z}, 90}, {{12, 0.2f, z}, 90}});
            points.parkingSpots.push_back({{5.0f * static_cast<float>(r), 0.2f, 20}, 180});
        }
        world.Create(PlotLayouts{{test::MakePlot("Plot (1)", {0, 0, 0}, 40, 40)}, {}, std::move(points), {}});
        world.Launch();
        world.PlaceBuilding("Plot (1)", "Airport", BuildingType::Airport);
        world.City().StartPending();
        airport = AirportBehavior::Find(world.City());
        for (int i = 0; i < kAirplanes; ++i) {
            world.Persistence().AddAirplaneProperties(AirplaneProperties(i + 1, "AB-10" + std::to_string(i),
                                                                         AirplaneProperties::Model::M2,
                                                                         AirplaneProperties::ColorVariant::Red));
        }
    }
    // Every airplane back in the air and on its way in; the frame that creates them is run here.
    void LandAll() {
        for (AirplaneProperties& plane : world.Persistence().airplaneProperties) plane.flyingTimeLeft = 100;
        airport->FillParkingSpots();
        for (AirplaneProperties& plane : world.Persistence().airplaneProperties) {
            plane.flyingTimeLeft = 0;
            airport->LandAirplane(plane);
        }
        airport->Update(1.0 / 60.0);
    }
    bool AllParked() const {
        for (const auto& plane : airport->AirplanesInScene()) {
            if (plane.NotParked()) return false;
        }
        return true;
    }

    test::CityWorld world;
    AirportBehavior* airport = nullptr;
};

void BM_AirportSceneFrame(benchmark::State& state) {
    BenchAirport bench;
    bench.LandAll();
    std::int64_t frames = 0;
    std::int64_t allocated = 0;
    std::int64_t samples = 0;
    std::int64_t moving = 0;
    for (auto _ : state) {
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        bench.airport->Update(1.0 / 60.0);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        if (frames % 97 == 0) {
            ++samples;
            for (const auto& plane : bench.airport->AirplanesInScene()) moving += plane.NotParked() ? 1 : 0;
        }
        // Parking frees nothing on the heap but ends the motion: start over well before.
        if (frames % 1200 == 0) {
            state.PauseTiming();
            bench.LandAll();
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    state.counters["moving_airplanes"] =
        static_cast<double>(moving) / static_cast<double>(std::max<std::int64_t>(samples, 1));
}
BENCHMARK(BM_AirportSceneFrame);

void BM_GetAllDestinations(benchmark::State& state) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    Log log;
    std::size_t count = 0;
    for (auto _ : state) {
        const auto destinations = Destination::GetAllDestinations(assets, log);
        count = destinations.size();
        benchmark::DoNotOptimize(destinations.data());
    }
    state.counters["destinations"] = static_cast<double>(count);
}
BENCHMARK(BM_GetAllDestinations)->Unit(benchmark::kMicrosecond);

}  // namespace
