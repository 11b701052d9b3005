#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 text conversion used by the save format. Text is UTF-8 throughout the game, so the
// bytes encoded are the text's own bytes.
namespace bm::StringExtensions {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the text's bytes.
// An empty text is returned unchanged.
std::string ToBase64(std::string_view text);

// Decodes standard Base64. Empty text: decodedText becomes "" and the result is false.
// Not valid Base64 (a character outside the alphabet, a length that is not a multiple of four,
// misplaced padding): decodedText becomes none and the result is false. Otherwise decodedText
// holds the decoded bytes and the result is true.
bool TryParseBase64(std::string_view text, std::optional<std::string>& decodedText);

// The same decoding into a caller's buffer (reused between calls by the record codec).
// Returns false for empty or invalid text; decoded is then empty.
bool TryDecodeBase64Into(std::string_view text, std::string& decoded);

}  // namespace bm::StringExtensions
