#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bm::app {

// CPU time per frame (scene update plus draw submission) for --bench-frames.
class FrameTimer {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    std::size_t Count() const { return samples_.size(); }

    std::string Json(std::size_t drawCalls, int width, int height) const {
        std::vector<double> sorted = samples_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double fraction) {
            if (sorted.empty()) return 0.0;
            const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
            return sorted[std::min(index, sorted.size() - 1)];
        };
        char text[512];
        std::snprintf(text, sizeof(text),
                      "{\"frames\": %zu, \"width\": %d, \"height\": %d, \"draw_calls\": %zu, "
                      "\"cpu_ms_median\": %.3f, \"cpu_ms_p99\": %.3f, \"cpu_ms_max\": %.3f}",
                      sorted.size(), width, height, drawCalls, at(0.5), at(0.99), sorted.empty() ? 0.0 : sorted.back());
        return text;
    }

private:
    std::vector<double> samples_;
};

}  // namespace bm::app
