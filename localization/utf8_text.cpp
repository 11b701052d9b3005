/*
 * Walks UTF-8 text one code point at a time, either to reverse it or to test it for white space.
 * SequenceLength sets the step for both loops and returns at least 1, so malformed bytes still
 * move them forward. Decode checks nothing itself and relies on sequences that SequenceLength has
 * measured.
 */
#include "localization/utf8_text.h"

#include <cstdint>

namespace bm {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 1 for a stray byte.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // Continuation bytes, 0xC0, 0xC1 and bytes above 0xF4 cannot start a valid sequence; they
    // match no branch and keep length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence cut off by the end of the text is caught before the following bytes are read.
    if (i + length > text.size()) return 1;
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    const auto second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90)) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

std::uint32_t Decode(std::string_view sequence) {
    const auto byte = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[k]));
    };
    switch (sequence.size()) {
        case 2:
            // For example, C2 A0 gives (0x02 << 6) | 0x20 = 0xA0, the no-break space.
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        case 4:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        default:
            return byte(0);
    }
}

bool IsWhiteSpace(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string ReverseCharacters(std::string_view text) {
    std::string result(text.size(), '\0');
    // The result is filled from the back while the text is read from the front. For the bytes 61
    // C3 A9, 61 goes to index 2 and C3 A9, still in order, to index 0.
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        end -= length;
        text.copy(result.data() + end, length, i);
        i += length;
    }
    return result;
}

bool IsBlank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        // A stray byte such as 0x85 or 0xA0 would decode to a white space code by its bare value,
        // so it is replaced with U+FFFD, which is not white space.
        const std::uint32_t c =
            length == 1 && static_cast<unsigned char>(text[i]) >= 0x80 ? 0xFFFD : Decode(text.substr(i, length));
        if (!IsWhiteSpace(c)) return false;
        i += length;
    }
    return true;
}

}  // namespace bm
