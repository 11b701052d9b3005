// The once-a-second night-mode check on the main thread: the real process environment, GTK's
// two settings files (one present) and a portal client whose bus is absent (its answer is an
// atomic read). The goal is well under 0.05 ms per check. Run: night_mode_bench
#include "platform/desktop_night_mode.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

void BM_DesktopNightModeCheck(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "bm-night-bench";
    std::filesystem::create_directories(home / "gtk-4.0");
    std::ofstream(home / "gtk-4.0" / "settings.ini") << "[Settings]\ngtk-theme-name=Adwaita\n"
                                                        "gtk-application-prefer-dark-theme=1\n";
    auto portal = std::make_shared<bm::PortalColorScheme>("unix:path=/nonexistent/bench-bus");
    bm::DesktopNightMode night({[](const char* name) { return std::getenv(name); }, home, portal});
    for (auto _ : state) benchmark::DoNotOptimize(night.IsDarkMode());
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_DesktopNightModeCheck)->Unit(benchmark::kMicrosecond);

// The same with a settings file that changes before every check: the worst case, a re-read.
void BM_DesktopNightModeCheckAfterAnEdit(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "bm-night-bench-edit";
    std::filesystem::create_directories(home / "gtk-3.0");
    const auto file = home / "gtk-3.0" / "settings.ini";
    std::ofstream(file) << "[Settings]\ngtk-application-prefer-dark-theme=1\n";
    bm::DesktopNightMode night({[](const char* name) { return std::getenv(name); }, home, nullptr});
    auto stamp = std::filesystem::last_write_time(file);
    for (auto _ : state) {
        state.PauseTiming();
        stamp += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, stamp);
        state.ResumeTiming();
        benchmark::DoNotOptimize(night.IsDarkMode());
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_DesktopNightModeCheckAfterAnEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
