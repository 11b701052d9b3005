// A launch of a grown city through the persistence owner's load, and the focus-loss save of it.
//
// The city: 10,000 buildings and 1,000 production companies. Each company has a warehouse,
// 2 factories and 2 shops (5,000 buildings, 2 products each); 5,000 suburbs of every level
// fill the rest. The last save was 10 hours ago, so the load's catch-up credits the full cap.
//
// The scene runs on a clock that follows real time, so the load's own step lines ("Loading:
// ..., Time passed (ms)" and "Catch Up Time (ms)") give each step's share; they are reported
// as counters (milliseconds of the last iteration).
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/company_hq_behavior.h"
#include "economy/factory_behavior.h"
#include "economy/money_manager.h"
#include "economy/shop_behavior.h"
#include "economy/warehouse_behavior.h"
#include "platform/memory_save_store.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "saving/offline_catch_up.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "support/launch_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace bm {
namespace {

// The counts must follow the loops in SavedCity: each company places five buildings (one
// warehouse, two factories, two shops), so 1,000 * 5 + 5,000 = 10,000. Launch lays out a row of
// the same number of plots.
constexpr int kCompanies = 1000;
constexpr int kSuburbs = 5000;
constexpr int kBuildings = kCompanies * 5 + kSuburbs;
constexpr double kStartUnixSeconds = 1'700'000'000.0;

// Wall-clock time from a fixed start, so that the load's step lines measure real work.
class SteadyClock final : public Clock {
public:
    // Built on steady_clock, so a change of the system time can't make a step look negative or too
    // long. Near 1.7e9 a double still resolves about 0.24 microseconds, fine enough for step times
    // in milliseconds.
    double UnixSecondsPrecise() const override {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        return kStartUnixSeconds + std::chrono::duration<double>(elapsed).count();
    }
    std::int32_t UtcOffsetSeconds() const override { return 0; }

private:
    // Each clock object counts from its own construction, so two clocks made one after the other
    // differ by the time between them.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The one source of these ids: SavedCity stores them in the records and Launch builds the
// catalogue keys from them ("0_Shop"), so records and catalogue agree. Real estate takes the
// default branch.
std::string EntryId(BuildingType kind) {
    switch (kind) {
        case BuildingType::Commercial: return "Shop";
        case BuildingType::Factory: return "Factory";
        case BuildingType::Warehouse: return "Warehouse";
        default: return "Suburbs";
    }
}

// The stored texts of the city, made once.
struct SavedCity {
    SavedCity() {
        std::vector<BuildingProperties> buildings;
        std::vector<CompanyProperties> companies;
        // Reserved for every building up front, so emplace_back never moves the records and the
        // references that place returns stay valid.
        buildings.reserve(kBuildings);
        int plot = 0;
        // Appends one record on the next plot and returns it for the caller to fill in. The number
        // is raised before use, so the ids run from "Plot (1)" to "Plot (10000)".
        const auto place = [&](BuildingType kind, std::int32_t level) -> BuildingProperties& {
            const std::string plotId = "Plot (" + std::to_string(++plot) + ")";
            BuildingProperties record(plotId, plotId, level, 25'000, kind);
            record.buildingPropertiesId = EntryId(kind);
            return buildings.emplace_back(std::move(record));
        };
        for (int c = 0; c < kCompanies; ++c) {
            CompanyProperties company;
            company.name = "Company " + std::to_string(c);
            company.id = 1 + c;
            BuildingProperties& warehouse = place(BuildingType::Warehouse, 3);
            warehouse.companyId = company.id;
            // The warehouse doubles as the company's headquarters, which is why it is placed
            // before the company's other buildings.
            company.companyHqId = warehouse.plotId;
            for (int p = 0; p < 2; ++p) {
                // Ids step by ten per company, so they don't clash: company 0 gets 10 and 11,
                // company 1 gets 20 and 21. The two amounts are 10 and 30 for the first product,
                // 25 and 60 for the second.
                Product product(10 * (c + 1) + p, "Product " + std::to_string(p), 10.0f + 15.0f * p, 30.0f + 30.0f * p);
                product.developmentLevel = 1;
                product.stock = 200;
                product.demand = 3.0f + static_cast<float>(p);
                company.products.push_back(product);
            }
            for (int f = 0; f < 2; ++f) {
                BuildingProperties& factory = place(BuildingType::Factory, 1);
                factory.companyId = company.id;
                // Factory f makes product f, so each product has exactly one factory. The products
                // must already be in the list here.
                factory.productId = company.products[static_cast<std::size_t>(f)].productId;
                factory.employees = 20;
            }
            for (int s = 0; s < 2; ++s) {
                BuildingProperties& shop = place(BuildingType::Commercial, 2);
                shop.companyId = company.id;
                shop.employees = 10;
            }
            // Moved only now, because the loops above still read the company's id and products.
            companies.push_back(std::move(company));
        }
        for (int s = 0; s < kSuburbs; ++s) {
            // Levels repeat 1, 2, 3, 4, 5, which gives 1,000 suburbs of each level. Each starts
            // with the most tenants its level allows.
            BuildingProperties& house = place(BuildingType::RealEstate, 1 + s % 5);
            house.tenants = static_cast<float>(house.GetMaxTenants());
        }
        buildingText = EncodeList(buildings);
        companyText = EncodeList(companies);
    }

    std::string buildingText;
    std::string companyText;
};

// Built on the first call and shared by every later launch, so the encoding of the city is paid
// once, outside the timed parts.
const SavedCity& Saved() {
    static const SavedCity saved;
    return saved;
}

// One launch: assets, stores holding the saved city, the scene and the recording hooks.
struct Launch {
    // Without an external store the launch uses its own memory store. An external one is only
    // pointed to, so it must outlive the launch and be ready for writes, since the constructor
    // already puts the saved city into it.
    explicit Launch(SaveStore* externalStore = nullptr) : store(externalStore != nullptr ? externalStore : &memory) {
        for (const BuildingType kind :
             {BuildingType::RealEstate, BuildingType::Commercial, BuildingType::Factory, BuildingType::Warehouse}) {
            const std::string id = EntryId(kind);
            assets.SetOverride("BuildingPrefabProperties/0_" + id,
                               test::CatalogueEntryJson(1000, 10, kind, {{1, {"B/" + id + "1"}}, {3, {"B/" + id + "3"}}}));
            assets.SetOverride("Models/B/" + id + "1", test::BoxModelJson(8, 8));
            assets.SetOverride("Models/B/" + id + "3", test::BoxModelJson(10, 10));
        }
        settings.SetString("firstVersionPlayed", "1.4.0");
        const SavedCity& saved = Saved();
        // The value comes in by copy and is moved on into the store, so the shared texts in
        // Saved() stay intact for the next launch.
        const auto write = [this](std::string_view key, SaveValueData value) {
            store->Write(std::string(key), ConflictPolicy::Latest, std::move(value));
        };
        write(kBuildingPropertiesKey, saved.buildingText);
        write(kCompanyPropertiesKey, saved.companyText);
        write(kMoneyKey, std::int64_t{50'000'000});
        // 36,000 s before this launch's own clock, so around 1,699,964,000 when the clock has just
        // started at 1,700,000,000.
        write(kLastTimeOnlineKey, DateTime{clock.UnixSeconds() - 36'000, 0});
    }
    // The scene was handed the clock, log, assets, store and settings, so it has to go before
    // them. The explicit reset keeps that order even if the members below are rearranged.
    ~Launch() { scene.reset(); }

    // Creates the scene (not timed: the plots and nodes of the layout).
    void Create() {
        scene = std::make_unique<CityScene>(CitySceneOptions{clock, log, assets, *store, settings, 1, "1.4.0",
                                                             PlotLayouts{test::PlotRow(kBuildings), {}}});
        // The hooks and the load flag must be in place before Load, because StartPending is what
        // sets off the load.
        scene->GetServices().Register<PersistenceHooks>(&hooks);
        scene->Persistence().loadOnStart = true;
    }
    // The hub and plots start, then the persistence owner's load.
    void Load() { scene->StartPending(); }

    // Milliseconds of each step, read from the load's own log lines.
    std::map<std::string, double> StepMilliseconds() const {
        std::map<std::string, double> steps;
        for (const LogLine& line : capture.Lines()) {
            const std::string& text = line.text;
            if (text.rfind("Loading: ", 0) == 0) {
                // Searches for the whole separator and not just a comma, because a step name can
                // hold one itself ("Preparing Plots, Set Buildings"). The 9 and 20 are the lengths
                // of the prefix and the separator.
                const std::size_t comma = text.find(", Time passed (ms): ");
                steps[text.substr(9, comma - 9)] = std::stod(text.substr(comma + 20));
            } else if (text.rfind("Catch Up Time (ms): ", 0) == 0) {
                steps["catch-up"] = std::stod(text.substr(20));
            }
        }
        return steps;
    }

    // The order of these members matters: the capture is built on the log and the memory store on
    // the clock, so both must come after what they use.
    SteadyClock clock;
    Log log;
    LogCapture capture{log};
    AssetStore assets{"/nonexistent/brightmill-bench-assets"};
    MemorySaveStore memory{&clock};
    SaveStore* store;
    MemorySettingsStore settings;
    test::RecordingHooks hooks;
    std::unique_ptr<CityScene> scene;
};

// Each iteration loads into a fresh launch, since a load changes the scene it runs in. Making and
// destroying the launch falls in the paused stretches, so only Load is timed.
void BM_LaunchLoad(benchmark::State& state) {
    std::map<std::string, double> steps;
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto launch = std::make_unique<Launch>();
        launch->Create();
        state.ResumeTiming();
        // A stopwatch of its own, because the framework reports an average over the iterations
        // while the step counters come from the last one. This way total_ms and the steps describe
        // the same load.
        const auto start = std::chrono::steady_clock::now();
        launch->Load();
        total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (launch->scene->Persistence().LoadFailed()) state.SkipWithError("the load failed");
        steps = launch->StepMilliseconds();
        launch.reset();
        state.ResumeTiming();
    }
    state.counters["total_ms"] = total;
    // These keys must match the step names in the log lines exactly. A name that wasn't logged is
    // inserted by operator[] and shows up as 0.
    state.counters["declare_ms"] = steps["Declaring Cloud Variables"];
    state.counters["parse_ms"] = steps["Parsing Properties"];
    state.counters["place_ms"] = steps["Preparing Plots, Set Buildings"];
    state.counters["catchup_ms"] = steps["catch-up"];
    state.counters["buildings"] = kBuildings;
}
// The fixed count keeps the framework from repeating the costly untimed setup until it reaches its
// minimum time.
BENCHMARK(BM_LaunchLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The 10-hour catch-up alone, over every building of the loaded city. The production kinds
// get their behaviours attached here when the load's factory did not give them one yet.
void BM_CatchUpTenHours(benchmark::State& state) {
    Launch launch;
    launch.Create();
    launch.Load();
    launch.scene->StartPending();
    CityScene& scene = *launch.scene;
    int attached = 0;
    for (PlotBehavior* plot : scene.Hub().PlotBehaviors()) {
        if (plot->buildingBehavior != nullptr || plot->buildingOnPlot == nullptr) continue;
        const BuildingProperties& record = scene.Persistence().GetBuildingProperties(plot->GetPlotId());
        Node& node = *plot->buildingOnPlot;
        switch (record.buildingType) {
            case BuildingType::Commercial: plot->buildingBehavior = &node.AddBehavior<ShopBehavior>(scene); break;
            case BuildingType::Factory: plot->buildingBehavior = &node.AddBehavior<FactoryBehavior>(scene); break;
            case BuildingType::Warehouse: plot->buildingBehavior = &node.AddBehavior<WarehouseBehavior>(scene); break;
            // This continue belongs to the for loop, so other building types skip the two lines
            // after the switch and aren't counted.
            default: continue;
        }
        plot->buildingBehavior->plot = plot;
        ++attached;
    }
    // Snapshots taken after the load, so its catch-up is already in them. They are put back before
    // each run, so every iteration starts from the same records.
    const std::vector<BuildingProperties> buildings = scene.Persistence().buildingProperties.ToVector();
    const std::vector<CompanyProperties> companies = scene.Persistence().companyProperties.ToVector();
    OfflineCatchUpResult result;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Persistence().buildingProperties.Assign(buildings);
        scene.Persistence().companyProperties.Assign(companies);
        // Worked out anew each time because the clock runs on. A fixed value would make the
        // absence longer with each iteration.
        const std::int64_t lastSave = scene.GetClock().UnixSeconds() - 36'000;
        state.ResumeTiming();
        result = CatchUpTimeOffline(scene, lastSave);
    }
    state.counters["buildings_caught_up"] = result.buildingsCaughtUp;
    state.counters["behaviours_attached_here"] = attached;
}
BENCHMARK(BM_CatchUpTenHours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The focus-loss save: every record encoded and written, then the store's save. A building
// changes between saves so the lists are written each time.
void RunSave(benchmark::State& state, Launch& launch) {
    launch.Create();
    launch.Load();
    launch.scene->StartPending();
    SaveLoadManager& persistence = launch.scene->Persistence();
    // The reference is held across all iterations, so nothing in the loop may replace the records
    // of the list.
    BuildingProperties& changing = persistence.GetBuildingProperties("Plot (1)");
    for (auto _ : state) {
        changing.tenants += 1.0f;
        persistence.OnApplicationFocus(false);
    }
    // The size of the text the city was loaded from, not of the text the last save wrote.
    state.counters["building_text_kib"] = static_cast<double>(Saved().buildingText.size()) / 1024.0;
}

// The save's steps one by one (what Save does in this order), for the share each takes.
void BM_SaveStepsSqliteStore(benchmark::State& state) {
    // The process id keeps runs at the same time apart, and "steps" keeps this folder apart from
    // that of BM_FocusLossSaveSqliteStore.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brightmill-launch-bench-steps-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        // Clock, store and launch are made in the order they depend on each other and go in
        // reverse at the end of the block.
        SteadyClock clock;
        SqliteSaveStoreOptions options;
        options.clock = &clock;
        SqliteSaveStore store(SaveDatabase::Open(folder / kSaveDatabaseFileName), options);
        store.Initialise([] {}, [] {});
        Launch launch(&store);
        launch.Create();
        launch.Load();
        launch.scene->StartPending();
        SaveLoadManager& persistence = launch.scene->Persistence();
        BuildingProperties& changing = persistence.GetBuildingProperties("Plot (1)");
        CompanyProperties& company = *persistence.companyProperties.begin();
        double buildings = 0;
        double companies = 0;
        double rest = 0;
        double storeSave = 0;
        const auto timed = [](auto&& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        for (auto _ : state) {
            changing.tenants += 1.0f;
            // The company list gets a change as well, so both lists differ from what was last
            // saved.
            company.demand += 1.0f;
            // This assignment starts the sum afresh and the += below adds the second group, so the
            // counter covers both groups of one iteration.
            rest = timed([&] {
                persistence.SetLastTimeOnline(clock.Now());
                persistence.SaveCityProperties();
                persistence.SaveSettingsProperties();
            });
            buildings = timed([&] { persistence.SaveBuildingProperties(); });
            companies = timed([&] { persistence.SaveCompanyProperties(); });
            rest += timed([&] {
                persistence.SaveAirplaneProperties();
                persistence.SavePlotProperties();
            });
            storeSave = timed([&] { store.SaveNow(); });
        }
        state.counters["buildings_ms"] = buildings;
        state.counters["companies_ms"] = companies;
        state.counters["other_records_ms"] = rest;
        state.counters["store_save_ms"] = storeSave;
    }
    // The block above has ended, so the launch and the store are gone before their folder is
    // deleted.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveStepsSqliteStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save as the SQLite benchmark below, with no database behind it. The gap between the two
// is roughly what the database costs.
void BM_FocusLossSaveMemoryStore(benchmark::State& state) {
    Launch launch;
    RunSave(state, launch);
}
BENCHMARK(BM_FocusLossSaveMemoryStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FocusLossSaveSqliteStore(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brightmill-launch-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        SteadyClock clock;
        SqliteSaveStoreOptions options;
        options.clock = &clock;
        SqliteSaveStore store(SaveDatabase::Open(folder / kSaveDatabaseFileName), options);
        store.Initialise([] {}, [] {});
        Launch launch(&store);
        RunSave(state, launch);
    }
    // Deleted only after the inner block has destroyed the store that worked in this folder.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FocusLossSaveSqliteStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bm
