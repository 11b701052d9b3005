// Filling the windows that walk a whole city or a whole company: the financial balance, the
// income tab of a company of 1,000 buildings, the hiring grid, and the research window's
// once-a-second refill (which should allocate nothing while what it shows is unchanged).
#include "support/company_fixture.h"

#include "ui/balance_and_ceo_windows.h"
#include "ui/building_detail_windows.h"
#include "ui/city_interface.h"
#include "ui/company_views.h"
#include "ui/company_windows.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
// Allocations counted for the research refill (the benchmark binary's own operator new).
std::atomic<long long> gAllocations{0};
}  // namespace

// Counts each call before allocating. Relaxed order is enough because the number orders no other
// memory. A request for 0 bytes asks malloc for 1, since malloc(0) may return null and would then
// be taken for exhausted memory.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
// The sized form has to release through free as well, because the memory came from malloc.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace bm {
namespace {

// The chain benchmark's city at 10x (1,000 production companies of 11 buildings, 20,000
// suburbs, 200 headquarters) and one more company of 500 factories and 500 shops.
struct WindowCity {
    // The sum follows the buildings placed below: 11,000 for the companies, 20,000 homes, 200
    // headquarters, then 1,002 for the big company (its warehouse, 1,000 joined buildings and the
    // lab), with 2 to spare.
    WindowCity() : city(1000 * 11 + 20000 + 200 + 1002 + 2) {
        city.Hire(5, 25000);
        for (int c = 0; c < 1000; ++c) {
            BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 3);
            CompanyProperties& company = city.Found(warehouse, "Company " + std::to_string(c));
            const std::int32_t product = city.AddProduct(company, "Product", 10.0f, 25.0f).productId;
            for (int f = 0; f < 5; ++f) city.Join(BuildingType::Factory, company, product, 20);
            for (int s = 0; s < 5; ++s) city.Join(BuildingType::Commercial, company, 0, 10, 2);
        }
        for (int s = 0; s < 20000; ++s) city.Place(BuildingType::RealEstate, 1 + s % 5).tenants = 10.0f;
        for (int h = 0; h < 200; ++h) city.Found(city.Place(BuildingType::CompanyHQ, 2), "Service").demand = 25.0f;
        BuildingProperties& bigHome = city.Place(BuildingType::Warehouse, 5);
        big = &city.Found(bigHome, "Big");
        const std::int32_t product = city.AddProduct(*big, "Lamp", 10.0f, 25.0f, 3).productId;
        for (int i = 0; i < 500; ++i) city.Join(BuildingType::Factory, *big, product, 20);
        for (int i = 0; i < 500; ++i) city.Join(BuildingType::Commercial, *big, 0, 10, 2);
        lab = &city.Join(BuildingType::ResearchDepartment, *big, product);
        bigHomePlot = bigHome.plotId;
        city.City().Frame(0.125);
    }
    ui::WindowManager& Windows() { return city.City().Hub().Interface().Windows(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) city.City().Frame(0.125);
    }
    // The caller's argument has already opened the window; two frames run before the behaviour is
    // looked up. The result is dereferenced unchecked, so the window must hold a T.
    template <class T>
    T& Open(Node* window) {
        Frames(2);
        return *window->GetBehaviorInDescendants<T>();
    }
    // The benchmarks share one city, so each closes its windows before the next starts. Windows
    // without a BuildingWindowBehavior are passed over, and four frames (half a second of city
    // time) follow.
    void CloseAll() {
        for (Node* window : Windows().GetOpenWindows()) {
            if (auto* base = window->GetBehavior<ui::BuildingWindowBehavior>()) base->CloseWindow();
        }
        Frames(4);
    }

    test::ChainCity city;
    CompanyProperties* big = nullptr;
    BuildingProperties* lab = nullptr;
    std::string bigHomePlot;
};

// Built on the first call and kept for the whole run, as the library may call a benchmark function
// several times to settle its iteration count. Callers fetch it before their timed loop, so
// building it is not measured.
WindowCity& City() {
    static WindowCity city;
    return city;
}

// Opening the window stays outside the loop; the repeated fills run with no frame between them.
void BM_FinancialBalanceFill(benchmark::State& state) {
    WindowCity& city = City();
    auto& window = city.Open<ui::FinancialBalanceWindowBehavior>(city.Windows().OpenFinancialBalanceWindow());
    for (auto _ : state) window.FillUserInterface();
    state.counters["buildings"] = static_cast<double>(city.city.Persistence().buildingProperties.Size());
    city.CloseAll();
}
BENCHMARK(BM_FinancialBalanceFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IncomeTabOfAThousandBuildings(benchmark::State& state) {
    WindowCity& city = City();
    Node* node = city.Windows().OpenWarehouseWindow(city.bigHomePlot);
    auto& window = city.Open<ui::CompanyWindowBehavior>(node);
    window.tabs->ShowTab("Income");
    auto* income = node->FindDescendant("ViewIncome")->GetBehavior<ui::IncomeList>();
    for (auto _ : state) {
        income->Fill();
        // The clean-up frame runs off the clock. Without it, rows of earlier fills would pile up
        // and later iterations would work on a growing tree.
        state.PauseTiming();
        city.Frames(1);  // the rows of the previous fill go at the end of a frame
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(income->Amounts().size());
    city.CloseAll();
}
BENCHMARK(BM_IncomeTabOfAThousandBuildings)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each fill is again followed by one untimed frame, so the measured time is the fill alone.
void BM_HireCeoListFill(benchmark::State& state) {
    WindowCity& city = City();
    auto& window = city.Open<ui::HireCeoWindowBehavior>(city.Windows().OpenHireCeoWindow());
    for (auto _ : state) {
        window.FillUserInterface();
        state.PauseTiming();
        city.Frames(1);
        state.ResumeTiming();
    }
    city.CloseAll();
}
BENCHMARK(BM_HireCeoListFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first refresh runs before the counter is read, so what it allocates to show the lab
// initially is left out. No frame runs inside the loop, so the city does not advance between
// refills.
void BM_ResearchRefillUnchanged(benchmark::State& state) {
    WindowCity& city = City();
    auto& window =
        city.Open<ui::ResearchDepartmentWindowBehavior>(city.Windows().OpenResearchDepartmentWindow(city.lab->plotId));
    window.Refresh();
    const long long before = gAllocations.load();
    std::int64_t refills = 0;
    for (auto _ : state) {
        window.Refresh();
        ++refills;
    }
    // Divided as doubles so that rare allocations still show: 3 over 1,000 refills gives 0.003,
    // where whole numbers would give 0. The guard avoids dividing by zero when the loop never ran.
    state.counters["allocations_per_refill"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(refills == 0 ? 1 : refills);
    city.CloseAll();
}
BENCHMARK(BM_ResearchRefillUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bm
