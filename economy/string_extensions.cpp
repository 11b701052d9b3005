/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit number and
 * reads it as four 6-bit alphabet indexes; decoding reverses this through a table built at compile
 * time. The strict decoder does the work, and TryParseBase64 wraps it to tell empty text from
 * invalid text.
 */
#include "economy/string_extensions.h"

#include <array>
#include <cstdint>

namespace bm::StringExtensions {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Lies above 63, the largest valid value, so one comparison per character finds bad input.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    // Stops at 64 to leave out the string's terminating null. The "=" sign is not in the alphabet
    // and so stays invalid.
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

std::uint32_t Sextet(char c) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

std::string ToBase64(std::string_view text) {
    if (text.empty()) return std::string(text);
    std::string out;
    // Rounds up to whole groups: 3 bytes need 4 characters, 4 bytes need 8.
    out.resize((text.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / 3 * 3;
    char* dst = out.data();
    for (std::size_t i = 0; i < whole; i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        dst[0] = kAlphabet[(v >> 18) & 63];
        dst[1] = kAlphabet[(v >> 12) & 63];
        dst[2] = kAlphabet[(v >> 6) & 63];
        dst[3] = kAlphabet[v & 63];
        dst += 4;
    }
    const std::size_t rest = text.size() - whole;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" gives 19 and 16, then two signs of padding,
        // "TQ==".
        std::uint32_t v = std::uint32_t{in[whole]} << 16;
        if (rest == 2) v |= std::uint32_t{in[whole + 1]} << 8;
        dst[0] = kAlphabet[(v >> 18) & 63];
        dst[1] = kAlphabet[(v >> 12) & 63];
        dst[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        dst[3] = '=';
    }
    return out;
}

// The text must not point into decoded, which is cleared before the text is read.
bool TryDecodeBase64Into(std::string_view text, std::string& decoded) {
    decoded.clear();
    if (text.empty() || text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    // The length is at least 4 here, so the second to last character exists.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t quads = text.size() / 4;
    decoded.resize(quads * 3 - padding);
    char* dst = decoded.data();
    const char* src = text.data();
    // Every quad but the last is free of padding.
    for (std::size_t q = 0; q + 1 < quads; ++q, src += 4, dst += 3) {
        const std::uint32_t a = Sextet(src[0]), b = Sextet(src[1]), c = Sextet(src[2]), d = Sextet(src[3]);
        if (a > 63 || b > 63 || c > 63 || d > 63) {
            decoded.clear();
            return false;
        }
        const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        dst[0] = static_cast<char>(v >> 16);
        dst[1] = static_cast<char>((v >> 8) & 0xFF);
        dst[2] = static_cast<char>(v & 0xFF);
    }
    const std::uint32_t a = Sextet(src[0]), b = Sextet(src[1]);
    // Padding is replaced by 0 only where it was counted at the end; an "=" anywhere else reaches
    // the table and fails the check.
    const std::uint32_t c = padding >= 2 ? 0 : Sextet(src[2]);
    const std::uint32_t d = padding >= 1 ? 0 : Sextet(src[3]);
    if (a > 63 || b > 63 || c > 63 || d > 63) {
        decoded.clear();
        return false;
    }
    const std::uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
    dst[0] = static_cast<char>(v >> 16);
    if (padding < 2) dst[1] = static_cast<char>((v >> 8) & 0xFF);
    if (padding < 1) dst[2] = static_cast<char>(v & 0xFF);
    return true;
}

bool TryParseBase64(std::string_view text, std::optional<std::string>& decodedText) {
    if (text.empty()) {
        decodedText = std::string();
        return false;
    }
    // Decoded into a local string, so the caller receives either the complete result or none.
    std::string decoded;
    if (!TryDecodeBase64Into(text, decoded)) {
        decodedText.reset();
        return false;
    }
    decodedText = std::move(decoded);
    return true;
}

}  // namespace bm::StringExtensions
