#pragma once

#include "ui/color.h"

#include <cstdint>

namespace bm::ui {

// The game's fixed colours, whatever the theme: signed amounts, refused input and the brand.
struct Colors {
    // "#CFB70E"
    static constexpr Color Primary() { return FromHex(0xCFB70E); }
    // "#EC2E00": amounts below 0 and refused input.
    static constexpr Color ColorNegative() { return FromHex(0xEC2E00); }
    // "#06B700": amounts of 0 and above.
    static constexpr Color ColorPositive() { return FromHex(0x06B700); }
    // "#666666"
    static constexpr Color DefaultText() { return FromHex(0x666666); }
    // "#F5F5F5"
    static constexpr Color ItemForeground() { return FromHex(0xF5F5F5); }

    // The colour of a signed amount.
    static constexpr Color ForAmount(std::int64_t amount) { return amount < 0 ? ColorNegative() : ColorPositive(); }

    static constexpr Color FromHex(std::uint32_t rgb) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
    }
};

}  // namespace bm::ui
