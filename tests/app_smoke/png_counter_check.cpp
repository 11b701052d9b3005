// Checks that the money counter shows in a screenshot: png_counter_check FILE X Y WIDTH HEIGHT
// (the counter's rectangle in pixels from the top-left corner). The counter is a light pill
// with a gold coin and green digits; it passes (exit 0) when both the coin's gold and the
// digits' green are seen inside the rectangle, which no window over it would leave.
#include "png_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool Near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: png_counter_check FILE X Y WIDTH HEIGHT\n");
        return 2;
    }
    const std::optional<PngPixels> png = LoadPngPixels("png_counter_check", argv[1]);
    if (!png) return 1;
    const int x0 = std::atoi(argv[2]);
    const int y0 = std::atoi(argv[3]);
    const int x1 = x0 + std::atoi(argv[4]);
    const int y1 = y0 + std::atoi(argv[5]);
    long gold = 0;
    long green = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, png->height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, png->width); ++x) {
            const unsigned char* p = png->At(x, y);
            if (Near(p, 250, 194, 51, 24)) ++gold;   // the coin
            if (Near(p, 41, 128, 61, 30)) ++green;   // the digits
        }
    }
    std::printf("png_counter_check: %ld gold and %ld green pixels in the counter\n", gold, green);
    const long area = static_cast<long>(x1 - x0) * (y1 - y0);
    if (gold < area / 200 || green < area / 400) {
        std::fprintf(stderr, "png_counter_check: the money counter is covered or missing\n");
        return 1;
    }
    return 0;
}
