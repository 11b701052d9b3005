// Per-frame cost of the open-window bookkeeping (and of a whole frame and of the presenter's
// walk) with 1, 10 and 50 open windows, and the allocations each frame makes once the window
// list has settled; the same for the interface of a whole city (its hub's window manager, menu,
// construction panels and windows), and the restyling of all of it after a theme change. Run with --benchmark_format=json; the "allocs_per_frame"
// counter must be 0.

#include "cityview/city_view_manager.h"
#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/advertising.h"
#include "platform/device_info.h"
#include "platform/memory_analytics.h"
#include "support/city_fixture.h"
#include "ui/building_window_behavior.h"
#include "ui/city_interface.h"
#include "ui/layout.h"
#include "ui/user_interface_manager.h"
#include "ui/widget_visit.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// Counts every allocation of this binary; only the benchmark binary replaces operator new.
std::atomic<std::size_t> allocationCount{0};

}  // namespace

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

class BenchTexts final : public bm::ui::TextSource {
public:
    std::string Translate(std::string_view key) const override { return std::string(key); }
    std::string FormatMoney(std::int64_t amount, bool) const override { return "$" + std::to_string(amount); }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    bool RightToLeft() const override { return false; }
};

// A city view's interface: a canvas, its window container and `windows` open windows, each
// with a title bar, a scroll view and a dozen rows of labels and buttons.
struct OpenWindows {
    explicit OpenWindows(int windows) {
        scene.GetServices().Register<bm::DeviceInfo>(&device);
        canvas.Ui().size = {1000.0f, 1600.0f};
        auto& panel = container.AddBehavior<bm::ui::Panel>();
        panel.anchorMax = {1.0f, 1.0f};
        manager = std::make_unique<bm::ui::WindowManager>(
            scene, bm::ui::WindowManager::Options{container, canvas, texts, nullptr, analytics, advertising, nullptr});
        for (int i = 0; i < windows; ++i) {
            bm::ui::WindowSkeleton skeleton = bm::ui::BuildWindowSkeleton(container, "Window" + std::to_string(i));
            skeleton.content.Ui().size.y = 12 * 60.0f;
            for (int row = 0; row < 12; ++row) {
                const float y = 60.0f * static_cast<float>(row);
                if (row % 3 == 0) {
                    bm::ui::AddTextButton(skeleton.content, "button" + std::to_string(row), {20, y, 300, 50}, "Go",
                                          "Images/Icons/Go");
                } else {
                    bm::ui::AddAutoSizeLabel(skeleton.content, "label" + std::to_string(row), y, 50, "Label", "123");
                }
            }
            skeleton.window.AddBehavior<bm::ui::BuildingWindowBehavior>(manager->Environment());
        }
        // Let the windows slide in and the bookkeeping settle (dark pane, spacing).
        for (int frame = 0; frame < 10; ++frame) Frame();
    }
    void Frame() {
        scene.Frame(kFrame);
        manager->Update(kFrame);
    }

    static constexpr double kFrame = 1.0 / 60.0;
    bm::ManualClock clock;
    bm::Log log;
    bm::AssetStore assets{BRIGHTMILL_SOURCE_ASSETS};
    bm::Scene scene{bm::SceneOptions{clock, log, assets, 1}};
    bm::DeviceInfo device;
    bm::Node& canvas = scene.CreateNode("Canvas");
    bm::Node& container = canvas.CreateChild("WindowContainer");
    BenchTexts texts;
    bm::MemoryAnalytics analytics;
    bm::NoAdvertising advertising;
    std::unique_ptr<bm::ui::WindowManager> manager;
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t allocations = allocationCount.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_WindowBookkeeping(benchmark::State& state) {
    OpenWindows city(static_cast<int>(state.range(0)));
    const std::size_t before = allocationCount.load();
    for (auto _ : state) city.manager->Update(OpenWindows::kFrame);
    ReportAllocations(state, before);
}
BENCHMARK(BM_WindowBookkeeping)->Arg(1)->Arg(10)->Arg(50);

void BM_FrameWithOpenWindows(benchmark::State& state) {
    OpenWindows city(static_cast<int>(state.range(0)));
    const std::size_t before = allocationCount.load();
    for (auto _ : state) city.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithOpenWindows)->Arg(1)->Arg(10)->Arg(50);

void BM_PresenterWalk(benchmark::State& state) {
    OpenWindows city(static_cast<int>(state.range(0)));
    const std::size_t before = allocationCount.load();
    std::size_t widgets = 0;
    for (auto _ : state) {
        bm::ui::VisitWidgets(city.canvas, [&](const bm::ui::WidgetFrame& frame) {
            benchmark::DoNotOptimize(frame.rect);
            ++widgets;
        });
    }
    ReportAllocations(state, before);
    state.counters["widgets"] =
        benchmark::Counter(static_cast<double>(widgets) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresenterWalk)->Arg(1)->Arg(10)->Arg(50);

// A launched city of ten plots whose interface has `windows` windows open in its container.
struct CityWithWindows {
    explicit CityWithWindows(int windows) {
        world.Create(bm::test::PlotRow(10));
        world.City().GetServices().Register<bm::DeviceInfo>(&device);
        world.Launch();
        bm::ui::CityInterface& interface = world.Hub().Interface();
        for (int i = 0; i < windows; ++i) {
            bm::ui::WindowSkeleton skeleton =
                bm::ui::BuildWindowSkeleton(interface.WindowContainer(), "Window" + std::to_string(i));
            skeleton.content.Ui().size.y = 12 * 60.0f;
            for (int row = 0; row < 12; ++row) {
                bm::ui::AddAutoSizeLabel(skeleton.content, "label" + std::to_string(row), 60.0f * row, 50, "Label",
                                         "1");
            }
            skeleton.window.AddBehavior<bm::ui::BuildingWindowBehavior>(interface.Windows().Environment());
        }
        for (int frame = 0; frame < 10; ++frame) world.City().Frame(OpenWindows::kFrame);
    }

    bm::test::CityWorld world{bm::test::CityWorld::Content::Synthetic, false};
    bm::DeviceInfo device;
};

void BM_CityInterfaceBookkeeping(benchmark::State& state) {
    CityWithWindows city(static_cast<int>(state.range(0)));
    bm::ui::WindowManager& windows = city.world.Hub().Interface().Windows();
    const std::size_t before = allocationCount.load();
    for (auto _ : state) windows.Update(OpenWindows::kFrame);
    ReportAllocations(state, before);
}
BENCHMARK(BM_CityInterfaceBookkeeping)->Arg(1)->Arg(10)->Arg(50);

void BM_CityFrameWithOpenWindows(benchmark::State& state) {
    CityWithWindows city(static_cast<int>(state.range(0)));
    const std::size_t before = allocationCount.load();
    for (auto _ : state) city.world.City().Frame(OpenWindows::kFrame);
    ReportAllocations(state, before);
}
BENCHMARK(BM_CityFrameWithOpenWindows)->Arg(1)->Arg(10)->Arg(50);

// The interface manager's walk giving every styled widget of the canvas its slot's colour, with
// the theme switching between white and dark before every walk (the worst case): no allocation.
void BM_CityRestyleOnThemeChange(benchmark::State& state) {
    CityWithWindows city(static_cast<int>(state.range(0)));
    auto* look = bm::ui::UserInterfaceManager::FindUserInterfaceManager(city.world.City());
    int theme = 0;
    const std::size_t before = allocationCount.load();
    for (auto _ : state) {
        theme = 1 - theme;
        look->SetSelectedTheme(theme);
        look->RestyleWindows();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CityRestyleOnThemeChange)->Arg(1)->Arg(10)->Arg(50);

}  // namespace
