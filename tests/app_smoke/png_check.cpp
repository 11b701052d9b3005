// Checks a screenshot of the game: png_check FILE WIDTH HEIGHT
// Fails (exit 1) when the picture is missing, has another size, or is blank: nearly one
// colour everywhere (variance of the luminance below a small threshold) or fewer than a
// handful of distinct colours, which is what an empty or black frame gives.
#include "png_pixels.h"

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    const std::optional<PngPixels> png = LoadPngPixels("png_check", argv[1]);
    if (!png) return 1;
    const int width = png->width;
    const int height = png->height;
    const int wantWidth = std::atoi(argv[2]);
    const int wantHeight = std::atoi(argv[3]);
    if (width != wantWidth || height != wantHeight) {
        std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], width, height, wantWidth, wantHeight);
        return 1;
    }
    double sum = 0.0;
    double squares = 0.0;
    std::set<unsigned> colours;
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        const unsigned char* p = png->data.get() + i * 3;
        const double luminance = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += luminance;
        squares += luminance * luminance;
        if (colours.size() < 5000) colours.insert((static_cast<unsigned>(p[0]) << 16) | (p[1] << 8) | p[2]);
    }
    const double mean = sum / static_cast<double>(count);
    const double variance = squares / static_cast<double>(count) - mean * mean;
    std::printf("png_check: %dx%d, mean luminance %.1f, variance %.1f, %zu+ colours\n", width, height, mean, variance,
                colours.size());
    if (variance < 50.0 || colours.size() < 64) {
        std::fprintf(stderr, "png_check: the frame is blank\n");
        return 1;
    }
    return 0;
}
