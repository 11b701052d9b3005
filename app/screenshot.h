#pragma once

#include <string>

namespace bm::app {

// Reads the frame just drawn (before the swap) and writes it as a PNG. Returns false and
// fills error when the file cannot be written.
bool WriteFrameToPng(int pixelWidth, int pixelHeight, const std::string& path, std::string& error);

}  // namespace bm::app
