// A screenshot's pixels for the picture checks of the GUI tests: RGB, three bytes a pixel, rows
// from the top.
#pragma once

#include <stb_image.h>

#include <cstdio>
#include <memory>
#include <optional>

struct PngPixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    const unsigned char* At(int x, int y) const { return data.get() + (static_cast<long>(y) * width + x) * 3; }
};

// Reads a PNG as RGB; when it cannot, says so on stderr under the tool's name and gives none.
inline std::optional<PngPixels> LoadPngPixels(const char* tool, const char* file) {
    PngPixels png;
    int channels = 0;
    png.data.reset(stbi_load(file, &png.width, &png.height, &channels, 3));
    if (png.data == nullptr) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, file);
        return std::nullopt;
    }
    return png;
}
