// Compares two screenshots of one scene: png_darker LIGHT DARK
// Fails (exit 1) unless the middle of DARK (where the windows stand: the central half across,
// from a fifth down to the bottom) is clearly darker than that of LIGHT: its mean luminance at
// most 75 % of LIGHT's. Prints both means.
#include "png_pixels.h"

#include <cstdio>

namespace {

bool MiddleLuminance(const char* file, double& mean) {
    const std::optional<PngPixels> png = LoadPngPixels("png_darker", file);
    if (!png) return false;
    const int width = png->width;
    const int height = png->height;
    double sum = 0.0;
    long count = 0;
    for (int y = height / 5; y < height; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            const unsigned char* p = png->At(x, y);
            sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            ++count;
        }
    }
    mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    return count > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_darker LIGHT DARK\n");
        return 2;
    }
    double light = 0.0;
    double dark = 0.0;
    if (!MiddleLuminance(argv[1], light) || !MiddleLuminance(argv[2], dark)) return 1;
    std::printf("png_darker: mean luminance light %.1f, dark %.1f\n", light, dark);
    if (dark > light * 0.75) {
        std::fprintf(stderr, "png_darker: %s is not clearly darker than %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
