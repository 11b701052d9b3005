#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace bm::app {

// The frame benchmark (--bench-frames): per frame the CPU time of the program's own thread for
// the scene's update, the 3-D draw submission and the interface (what the game costs), and the
// wall time of the same span (which also holds waiting for the GL driver; under Mesa's
// llvmpipe the pixels are filled by the driver's own threads).
class FrameTimer {
public:
    struct Mark {
        double cpu;
        double wall;
    };

    static Mark Now() {
        timespec cpu{};
        timespec wall{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        clock_gettime(CLOCK_MONOTONIC, &wall);
        return {Milliseconds(cpu), Milliseconds(wall)};
    }

    // The frame's start, the scene's update done, the city drawn, the interface drawn and submitted.
    void Add(const Mark& start, const Mark& updated, const Mark& painted, const Mark& end, bool stillFrame) {
        if (stillFrame) ++stillFrames_;
        cpu_.push_back(end.cpu - start.cpu);
        wall_.push_back(end.wall - start.wall);
        update_.push_back(updated.cpu - start.cpu);
        city_.push_back(painted.cpu - updated.cpu);
        interface_.push_back(end.cpu - painted.cpu);
    }
    std::size_t Count() const { return cpu_.size(); }

    std::string Json(std::size_t drawCalls, std::size_t triangles, int width, int height, std::size_t widgets,
                     std::size_t windows) const {
        const std::vector<double> cpu = Sorted(cpu_);
        const std::vector<double> wall = Sorted(wall_);
        char text[800];
        std::snprintf(text, sizeof(text),
                      "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"draw_calls\": %zu, \"triangles\": %zu, "
                      "\"widgets\": %zu, "
                      "\"windows\": %zu, \"cpu_ms_median\": %.3f, \"cpu_ms_p99\": %.3f, \"cpu_ms_max\": %.3f, "
                      "\"wall_ms_median\": %.3f, \"wall_ms_p99\": %.3f, \"update_cpu_ms_median\": %.3f, "
                      "\"city_cpu_ms_median\": %.3f, \"interface_cpu_ms_median\": %.3f, \"still_frames\": %zu}",
                      cpu.size(), width, height, drawCalls, triangles, widgets, windows, At(cpu, 0.5), At(cpu, 0.99),
                      cpu.empty() ? 0.0 : cpu.back(), At(wall, 0.5), At(wall, 0.99), At(Sorted(update_), 0.5),
                      At(Sorted(city_), 0.5), At(Sorted(interface_), 0.5), stillFrames_);
        return text;
    }

private:
    static double Milliseconds(const timespec& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec) / 1e6;
    }
    static std::vector<double> Sorted(std::vector<double> samples) {
        std::sort(samples.begin(), samples.end());
        return samples;
    }
    // The sample at this fraction of the sorted samples (nearest rank).
    static double At(const std::vector<double>& sorted, double fraction) {
        if (sorted.empty()) return 0.0;
        const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    }

    std::vector<double> cpu_;
    std::vector<double> wall_;
    std::vector<double> update_;
    std::vector<double> city_;
    std::vector<double> interface_;
    std::size_t stillFrames_ = 0;
};

}  // namespace bm::app
