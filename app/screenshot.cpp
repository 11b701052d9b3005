/*
 * Copies the back buffer into memory, turns the rows over and hands them to stb_image_write as
 * 8-bit RGB; alpha is not read.
 */
#include "app/screenshot.h"

#include "app/gl.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bm::app {

bool WriteFrameToPng(int pixelWidth, int pixelHeight, const std::string& path, std::string& error) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        error = "the window has no pixels to capture";
        return false;
    }
    const auto width = static_cast<std::size_t>(pixelWidth);
    const auto height = static_cast<std::size_t>(pixelHeight);
    std::vector<std::uint8_t> pixels(width * height * 3);
    // The default alignment of 4 pads rows: at width 5, 15 bytes would become 16, and the read
    // would run past the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top, PNG rows top to bottom.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = width * 3;
    for (std::size_t y = 0; y < height; ++y) {
        // With height 3, output row 0 takes GL row 2, and row 2 takes GL row 0.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    if (stbi_write_png(path.c_str(), pixelWidth, pixelHeight, 3, flipped.data(), static_cast<int>(row)) == 0) {
        error = "could not write the screenshot to " + path;
        return false;
    }
    return true;
}

}  // namespace bm::app
