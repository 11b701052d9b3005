/*
 * Records the call stack when an error is made and turns messages and other text into a form fit
 * for display. Construction stores raw addresses only; the first StackTrace call does the costly
 * symbol lookup and keeps the text in a Trace that copies of the exception share. PlainMessage
 * strips leading class names, while the quoting and escaping functions cut text by characters.
 * They share one rule for what a character is: a whole UTF-8 sequence, or a single byte where the
 * sequence is broken.
 */
#include "engine/game_error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace bm {

namespace {
constexpr int kMaxFrames = 64;

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]": show the function demangled.
std::string DemangleFrame(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame without a function name, such as "game(+0x1f)", has nothing to demangle and is kept
    // as it is.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return line;
    // "game(_ZN2bm3RunEv+0x1f)" becomes "game(bm::Run()+0x1f)"; the text around the name is kept.
    return line.substr(0, open + 1) + demangled.get() + line.substr(plus);
}

std::string Symbolise(const std::vector<void*>& frames) {
    if (frames.empty()) return {};
    // backtrace_symbols returns one block holding the pointers and the strings, so a single free
    // releases it. It can be null, and then each frame prints as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(
        backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
    std::string trace;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!trace.empty()) trace += '\n';
        trace += "  at ";
        trace += symbols ? DemangleFrame(symbols.get()[i]) : std::string("?");
    }
    return trace;
}
}  // namespace

GameError::GameError(const std::string& message) : std::runtime_error(message), trace_(std::make_shared<Trace>()) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // Frame 0 is this constructor.
    if (count > 1) trace_->frames.assign(frames + 1, frames + count);
}

const std::string& GameError::StackTrace() const {
    // The flag is kept apart from the text because a trace without frames gives an empty text,
    // which would otherwise be worked out again on each call.
    if (!trace_->symbolised) {
        trace_->text = Symbolise(trace_->frames);
        trace_->symbolised = true;
    }
    return trace_->text;
}

std::string StackTraceOf(const std::exception& error) {
    if (const auto* gameError = dynamic_cast<const GameError*>(&error)) return gameError->StackTrace();
    return {};
}

std::string PlainMessage(const std::exception& error) { return PlainMessage(std::string_view(error.what())); }

std::string PlainMessage(std::string_view message) {
    // Prefixes can be nested, so they are peeled one per round: "[json.exception.type_error.302]
    // FormatException: bad" loses its tag, then its class name, and "bad" is left. Each further
    // round has a shorter view, so the loop ends.
    for (;;) {
        // The JSON library's "[json.exception.type_error.302] " tag is a class name too.
        if (const std::size_t tag = message.find("] "); message.starts_with("[json.exception.") && tag != message.npos) {
            message.remove_prefix(tag + 2);
            continue;
        }
        const std::size_t colon = message.find(": ");
        // "Exception" has 9 letters, so a colon at 10 or later leaves room for at least one
        // character before it, and head.size() - 9 below cannot wrap.
        if (colon == std::string_view::npos || colon < 10) break;
        const std::string_view head = message.substr(0, colon);
        const bool oneWord = head.find_first_of(" \"'") == std::string_view::npos;
        if (!oneWord || head.substr(head.size() - 9) != "Exception") break;
        message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

// limit counts characters, while the note gives the full size in bytes: 300 plain letters with a
// limit of 80 show 80 and then ... (300 bytes).
std::string QuoteForMessage(std::string_view text, std::size_t limit) {
    return "\"" + EscapeForMessage(text, limit, true) + "\"" +
           (CharactersShown(text, limit) < text.size() ? "... (" + std::to_string(text.size()) + " bytes)" : "");
}

std::string EscapeForMessage(std::string_view text, std::size_t limit) {
    std::string escaped = EscapeForMessage(text, limit, false);
    if (CharactersShown(text, limit) < text.size()) escaped += "...";
    return escaped;
}

namespace {

std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0xC0) return 1;
    const std::size_t length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

// Returns the bytes taken up by the first limit characters. A result below text.size() means text
// was cut, which holds only while this steps through text just as EscapeForMessage does.
std::size_t CharactersShown(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    for (std::size_t shown = 0; at < text.size() && shown < limit; ++shown) at += SequenceLength(text, at);
    return at;
}

std::string EscapeForMessage(std::string_view text, std::size_t limit, bool escapeQuotes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted;
    std::size_t shown = 0;
    std::size_t at = 0;
    while (at < text.size() && shown < limit) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        if (byte >= 0xC0) {
            length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            bool whole = at + length <= text.size();
            for (std::size_t i = 1; whole && i < length; ++i) {
                whole = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
            }
            if (!whole) length = 1;
        }
        if (length > 1) {
            // C1 controls (U+0080 to U+009F) act like escape bytes on some terminals.
            std::uint32_t point = byte & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
            for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
            // C1 controls act like escape bytes on some terminals; bidirectional controls turn
            // the rest of the line around.
            const bool control = (point >= 0x80 && point <= 0x9F) || point == 0x061C || point == 0x200E ||
                                 point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
                                 (point >= 0x2066 && point <= 0x2069);
            if (control) {
                quoted += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4) quoted += kHex[(point >> shift) & 0xF];
            } else {
                quoted.append(text.substr(at, length));
            }
        } else if (byte == '\n') {
            quoted += "\\n";
        } else if (byte == '\t') {
            quoted += "\\t";
        } else if (byte == '\r') {
            quoted += "\\r";
        } else if (escapeQuotes && (byte == '"' || byte == '\\')) {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte < 0x20 || byte >= 0x7F) {
            // DEL and bytes outside a whole sequence arrive here too: 0xFF becomes \xff.
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += static_cast<char>(byte);
        }
        at += length;
        ++shown;
    }
    return quoted;
}

}  // namespace bm
