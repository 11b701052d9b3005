/*
 * Decides which addresses count as web addresses and logs them instead of opening them. OpenUrl
 * asks IsWebAddress first; an address that fails is percent-encoded before it is logged, so its
 * control characters and blanks cannot break up the log line.
 */
#include "platform/browser.h"

#include "engine/log.h"

#include <cctype>

namespace bm {

namespace {

// The prefix must be given in lower case, since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() == rest || url[rest] == '/') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // The high and the low four bits pick one digit each: a blank, 0x20, becomes %20.
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

bool LogBrowser::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Warning("Not opened in the browser (not a web address): " + PercentEncode(url));
        return false;
    }
    log_.Info("Would open in the browser: " + url);
    return true;
}

}  // namespace bm
