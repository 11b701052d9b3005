// Checks a screenshot of the game: png_check FILE WIDTH HEIGHT
// Fails (exit 1) when the picture is missing, has another size, or is blank: nearly one
// colour everywhere (variance of the luminance below a small threshold) or fewer than a
// handful of distinct colours, which is what an empty or black frame gives.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    const int wantWidth = std::atoi(argv[2]);
    const int wantHeight = std::atoi(argv[3]);
    if (width != wantWidth || height != wantHeight) {
        std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], width, height, wantWidth, wantHeight);
        stbi_image_free(pixels);
        return 1;
    }
    double sum = 0.0;
    double squares = 0.0;
    std::set<unsigned> colours;
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        const unsigned char* p = pixels + i * 3;
        const double luminance = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += luminance;
        squares += luminance * luminance;
        if (colours.size() < 5000) colours.insert((static_cast<unsigned>(p[0]) << 16) | (p[1] << 8) | p[2]);
    }
    stbi_image_free(pixels);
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
