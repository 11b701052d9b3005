#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bm::ui {

// The text cut after `limit` code points (UTF-8), never inside a character.
inline std::string CutToCodePoints(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        if (count == limit) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

}  // namespace bm::ui
