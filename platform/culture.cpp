/*
 * Settles which culture tag the program runs with and reads numbers in the invariant form. A
 * forced tag wins; otherwise the POSIX variables are read, the first one set is turned into a tag,
 * and CreateCulture gets the result.
 */
#include "platform/culture.h"

#include <charconv>
#include <cstdlib>

namespace bm {

namespace {

constexpr std::string_view kDefaultTag = "en-US";

// "de_DE.UTF-8@euro" -> "de-DE"; "C", "POSIX" and their codeset forms ("C.UTF-8") -> en-US.
std::string TagFromPosixLocale(std::string_view locale) {
    const auto end = locale.find_first_of(".@");
    std::string_view name = locale.substr(0, end);
    if (name.empty() || name == "C" || name == "POSIX") return std::string(kDefaultTag);
    std::string tag(name);
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a string_view must not be built from null;
    // unset and empty thus look alike to the caller.
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

}  // namespace

std::optional<double> ParseInvariantNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12,5" parses as 12 without an error but stops at the comma, while
    // "1e999" is read to its end but is out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string CultureTagFromPosix(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
    for (std::string_view value : {lcAll, lcMessages, lang}) {
        // The first variable that is set decides, even when it is "C": LC_ALL=C with LANG=de_DE
        // gives en-US.
        if (!value.empty()) return TagFromPosixLocale(value);
    }
    return std::string(kDefaultTag);
}

std::string CultureTagFromEnvironment() {
    return CultureTagFromPosix(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG"));
}

std::unique_ptr<Culture> SelectCulture(std::string_view forcedTag, Log& log) {
    if (!forcedTag.empty()) return CreateCulture(forcedTag, log);
    return CreateCulture(CultureTagFromEnvironment(), log);
}

}  // namespace bm
