/*
 * Returns the stored installation id, or makes, stores and returns a new one when the stored text
 * fails the format check. A new id is flushed to the settings before the caller gets it.
 */
#include "platform/installation_id.h"

#include "platform/save_store.h"

#include <array>
#include <cstdint>
#include <random>

namespace bm {

bool IsInstallationId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 14 is the version digit. Position 19 holds the variant, whose top two bits must be
    // 10, which leaves 8, 9, a and b.
    return text[14] == '4' && (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

std::string EnsureInstallationId(SettingsStore& settings) {
    std::string stored = settings.GetString(kInstallationIdSetting, "");
    if (IsInstallationId(stored)) return stored;
    // The operating system's entropy: an identity, not a game rule, so not the scene's Random.
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(entropy() & 0xFF);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Forces the top two bits to 10, so 0xFF becomes 0xBF and text[19] passes the check above.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes land at text positions 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += kHex[bytes[i] >> 4];
        id += kHex[bytes[i] & 0x0F];
    }
    settings.SetString(kInstallationIdSetting, id);
    settings.Flush();
    return id;
}

}  // namespace bm
