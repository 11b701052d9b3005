/*
 * Checks and repairs names by walking their UTF-8 bytes one code point at a time. NameRuleProblem
 * reports the first broken rule and changes nothing, while HoldToNameRules applies the same rules
 * by removing and cutting. Both step by the length CodePointAt returns, which is at least 1, so
 * the walks always end.
 */
#include "saving/name_validation.h"

#include <cstdint>

namespace bm {

namespace {

// Decodes the code point at text[at] (UTF-8; a stray byte counts as itself) and its length.
std::uint32_t CodePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t count = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Continuation bytes would otherwise pass for two-byte leads in the line above.
    if (lead >= 0x80 && lead < 0xC0) count = 1;
    // A sequence cut off by the end of the text counts as one byte, which keeps the loop below
    // within bounds.
    if (at + count > text.size()) count = 1;
    std::uint32_t point = count == 1 ? lead : count == 2 ? (lead & 0x1Fu) : count == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    // Each further byte adds six bits: 0xC2 0x85 gives (0x02 << 6) | 0x05 = 0x85, a C1 control.
    for (std::size_t i = 1; i < count; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    length = count;
    return point;
}

bool IsControl(std::uint32_t point) {
    if (point < 0x20 || point == 0x7F || (point >= 0x80 && point <= 0x9F)) return true;
    // Marks and embeddings, overrides and isolates of the bidirectional algorithm.
    return point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        CodePointAt(text, at, length);
        ++count;
    }
    return count;
}

}  // namespace

bool IsValidPlayerName(std::string_view name) { return name.find(kRecordListSeparator) == std::string_view::npos; }

std::string SanitizePlayerName(std::string_view name) {
    std::string text(name);
    // A separator formed by a removal must straddle the cut, so the search steps back 8 bytes, or
    // to the start: in "breakbreakJsonJson" the cut at 5 resumes at 0.
    for (std::size_t at = text.find(kRecordListSeparator); at != std::string::npos;
         at = text.find(kRecordListSeparator, at >= kRecordListSeparator.size() ? at - kRecordListSeparator.size() + 1 : 0)) {
        text.erase(at, kRecordListSeparator.size());
    }
    return text;
}

std::optional<std::string> NameRuleProblem(std::string_view name) {
    if (!IsValidPlayerName(name)) return "it contains \"breakJson\"";
    for (std::size_t at = 0, length = 0; at < name.size(); at += length) {
        if (IsControl(CodePointAt(name, at, length))) return "it contains a control character";
    }
    if (CodePointCount(name) > kMaxNameLength) {
        return "it is longer than " + std::to_string(kMaxNameLength) + " characters";
    }
    return std::nullopt;
}

std::string HoldToNameRules(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t at = 0, length = 0; at < name.size(); at += length) {
        if (!IsControl(CodePointAt(name, at, length))) kept.append(name.substr(at, length));
    }
    // Must follow the removal of controls, since taking one out from between "break" and "Json"
    // forms a new separator.
    kept = SanitizePlayerName(kept);
    std::size_t cut = 0;
    // Moves by whole code points, so the limit never splits a multi-byte character.
    for (std::size_t count = 0, length = 0; cut < kept.size() && count < kMaxNameLength; cut += length, ++count) {
        CodePointAt(kept, cut, length);
    }
    kept.resize(cut);
    return kept;
}

}  // namespace bm
