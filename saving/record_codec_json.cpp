/*
 * Turns single values into compact JSON text and reads such text back one token at a time, without
 * building a tree in between. The writer appends to a string that its caller owns. The reader's
 * methods share one cursor, one nesting count and one scratch string, so they must be called in
 * the order of the text: a Begin call that returns true is followed by reads and Next calls until
 * one returns false, which also gives the nesting level back. Numbers are checked against the JSON
 * grammar first and converted afterwards. Bad input ends in one throwing function that reports the
 * cursor, so many checks move the cursor to the offending byte first.
 */
#include "saving/record_codec_json.h"

#include "engine/game_error.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace bm::record_json {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points beyond U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // The cast matters: plain char may be signed, and bytes from 0x80 up would then compare as
    // negative numbers. Both callers pass an i inside the text whose byte is 0x80 or more; an
    // ASCII byte would also give 0 here.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const std::size_t left = text.size() - i;
    const auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
    // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80. The
    // length test comes first, so a sequence cut off by the end of the text is rejected without
    // reading past it.
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(i + 1) || !continuation(i + 2)) return 0;
        const unsigned char second = byte(i + 1);
        // E0 9F BF would be U+07FF, which fits in two bytes, so the second byte must be at least
        // A0.
        if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
        // ED A0 80 would be U+D800, the first surrogate.
        if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
        const unsigned char second = byte(i + 1);
        // F0 8F BF BF would be U+FFFF, which fits in three bytes.
        if (lead == 0xF0 && second < 0x90) return 0;   // overlong
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// Expects a code point that is no surrogate and at most 0x10FFFF; StringToken ensures both before
// calling. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// For a number that does not fit a float type: whether it is out of range because it is too
// close to zero (rather than too large).
bool IsTinyMagnitude(std::string_view number) {
    // Judges by the text alone, since the failed conversion gives no value. With an exponent its
    // sign decides: 1e-400 is tiny, 1e400 is large. Without one, a leading 0 after any minus sign
    // means a long fraction such as 0.000...1, and another digit means a long whole number. The
    // index after the e is valid because ScanNumber has already required a digit there, or a sign
    // and a digit.
    const std::size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos) return number[exponent + 1] == '-';
    if (number.front() == '-') number.remove_prefix(1);
    return number.front() == '0';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void JsonOut::Key(const char* name, bool first) {
    // The comma is written ahead of each member but the first, so the caller has no trailing comma
    // to remove.
    if (!first) buffer_.push_back(',');
    buffer_.push_back('"');
    buffer_.append(name);
    buffer_.append("\":", 2);
}

void JsonOut::Int(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code is not checked.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
}

void JsonOut::UInt(std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
}

void JsonOut::Float(float value) {
    // JSON has no spelling for infinity or NaN. The codec reads the null back as zero, so such a
    // value does not survive a round trip.
    if (!std::isfinite(value)) {
        buffer_.append("null");
        return;
    }
    char digits[32];
    // Converted as a float, not widened to double: 0.1f gives 0.1, while its double value would
    // give 0.10000000149011612.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
}

void JsonOut::Double(double value) {
    if (!std::isfinite(value)) {
        buffer_.append("null");
        return;
    }
    char digits[40];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
}

void JsonOut::String(std::string_view text) {
    buffer_.push_back('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    // Plain characters are not copied one by one: runStart marks the first byte not yet written,
    // and flush copies everything from there up to end. Each branch that writes a substitute must
    // flush first and then move runStart past the replaced byte, or text would be lost, repeated
    // or out of order.
    const auto flush = [&](std::size_t end) { buffer_.append(text.data() + runStart, end - runStart); };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length != 0) {
                i += length;
                continue;
            }
            flush(i);
            buffer_.append(kReplacement);
            // Moves on by one byte only, so a cut-off sequence E2 82 becomes two replacement
            // characters and any valid text right after it is kept.
            runStart = ++i;
            continue;
        }
        flush(i);
        switch (c) {
            case '"':
                buffer_.append("\\\"");
                break;
            case '\\':
                buffer_.append("\\\\");
                break;
            case '\n':
                buffer_.append("\\n");
                break;
            case '\r':
                buffer_.append("\\r");
                break;
            case '\t':
                buffer_.append("\\t");
                break;
            case '\b':
                buffer_.append("\\b");
                break;
            case '\f':
                buffer_.append("\\f");
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                buffer_.append(escape, sizeof escape);
            }
        }
        runStart = ++i;
    }
    flush(i);
    buffer_.push_back('"');
}

// ---------------------------------------------------------------------------------------------
// Reading

void JsonIn::Fail(std::string_view problem) const {
    std::string message = "RecordDecodeException: ";
    message.append(problem);
    // The name is the one last given to SetField. ReadRecord restores the outer name after each
    // field, so an error between the members of a nested record names the field that holds that
    // record, and an error between top-level members names none.
    if (field_ != nullptr) {
        message.append(" (field \"");
        message.append(field_);
        message.append("\")");
    }
    message.append(" at offset ");
    message.append(std::to_string(pos_));
    throw GameError(message);
}

void JsonIn::Expect(char c) {
    if (Peek() != c) {
        // Peek gives '\0' both at the end and for a real zero byte in the text, so the position
        // tells the two apart.
        if (pos_ >= text_.size()) Fail(std::string("unexpected end of text, expected '") + c + "'");
        Fail(std::string("expected '") + c + "'");
    }
    ++pos_;
}

void JsonIn::Enter() {
    // Objects and arrays count together: 64 open levels are accepted and the 65th throws. This
    // also bounds the recursion of SkipValue and of the codec on hostile or damaged text.
    if (++depth_ > kMaxDepth) Fail("values nested too deeply");
}

bool JsonIn::BeginObject() {
    Expect('{');
    Enter();
    // An empty object is consumed whole and its level released here, so after false the caller
    // must not call NextMember.
    if (Peek() == '}') {
        ++pos_;
        Leave();
        return false;
    }
    return true;
}

bool JsonIn::NextMember() {
    const char c = Peek();
    if (c == ',') {
        // What follows the comma is not checked here; a trailing comma as in {"a":1,} fails in
        // Key, which finds no quote.
        ++pos_;
        return true;
    }
    if (c == '}') {
        ++pos_;
        Leave();
        return false;
    }
    Fail(pos_ >= text_.size() ? "unexpected end of text in an object" : "expected ',' or '}'");
}

std::string_view JsonIn::Key() {
    if (Peek() != '"') Fail("expected a field name");
    // The view may point into scratch_, which the next text with an escape overwrites; the caller
    // has to finish comparing the name before reading the value.
    const std::string_view key = StringToken();
    Expect(':');
    return key;
}

bool JsonIn::BeginArray() {
    Expect('[');
    Enter();
    if (Peek() == ']') {
        ++pos_;
        Leave();
        return false;
    }
    return true;
}

bool JsonIn::NextElement() {
    const char c = Peek();
    if (c == ',') {
        ++pos_;
        return true;
    }
    if (c == ']') {
        ++pos_;
        Leave();
        return false;
    }
    Fail(pos_ >= text_.size() ? "unexpected end of text in an array" : "expected ',' or ']'");
}

void JsonIn::SkipLiteral(std::string_view literal) {
    // Near the end substr returns fewer characters, which then compare unequal, so a cut-off "nul"
    // fails here. Letters after a full literal are left for the next call to reject.
    if (text_.substr(pos_, literal.size()) != literal) Fail("unexpected character");
    pos_ += literal.size();
}

bool JsonIn::TryNull() {
    // An n commits to null: any other word starting with n throws rather than returning false.
    if (Peek() != 'n') return false;
    SkipLiteral("null");
    return true;
}

bool JsonIn::ReadBool() {
    const char c = Peek();
    if (c == 't') {
        SkipLiteral("true");
        return true;
    }
    if (c == 'f') {
        SkipLiteral("false");
        return false;
    }
    Fail("expected true or false");
}

// Checks the JSON number grammar and returns the matched text unconverted. This is stricter than
// from_chars alone, which would accept forms like "1." or "007".
JsonIn::NumberToken JsonIn::ScanNumber() {
    const char first = Peek();
    if (first != '-' && !IsDigit(first)) {
        Fail(first == '"' ? "expected a number, found a text" : "expected a number");
    }
    const std::size_t start = pos_;
    NumberToken token;
    if (text_[pos_] == '-') ++pos_;
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("malformed number");
    // A leading zero ends the whole part, so 01 yields the token 0 and the stray 1 fails at the
    // following separator or end check.
    if (text_[pos_] == '0') {
        ++pos_;
    } else {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
        token.whole = false;
        ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("malformed number");
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        token.whole = false;
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("malformed number");
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    token.text = text_.substr(start, pos_ - start);
    return token;
}

std::int64_t JsonIn::ReadInteger(std::int64_t min, std::int64_t max, int bits) {
    // Blanks are skipped before the position is noted, so the errors below point at the number's
    // first character and not at the blanks before it or at its end.
    const std::size_t start = (SkipWhitespace(), pos_);
    const NumberToken token = ScanNumber();
    const auto widthText = [&] { return std::to_string(bits) + "-bit integer"; };
    // Decided by spelling, not by value: 1.0 and 1e3 are refused as well.
    if (!token.whole) {
        pos_ = start;
        Fail("expected a whole number for a " + widthText() + ", found " + std::string(token.text));
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // The conversion reports values beyond 64 bits and the range test catches narrower fields: 200
    // parses, but is above the 127 of an 8-bit signed field. bits only feeds the message.
    if (result.ec != std::errc() || value < min || value > max) {
        pos_ = start;
        Fail("number " + std::string(token.text) + " does not fit a " + widthText());
    }
    return value;
}

std::uint64_t JsonIn::ReadUnsigned(std::uint64_t max, int bits) {
    const std::size_t start = (SkipWhitespace(), pos_);
    const NumberToken token = ScanNumber();
    std::uint64_t value = 0;
    const auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // from_chars takes no minus sign for an unsigned type, so -5, and even -0, ends here as not
    // fitting.
    if (!token.whole || result.ec != std::errc() || result.ptr != token.text.data() + token.text.size() ||
        value > max) {
        pos_ = start;
        Fail("number " + std::string(token.text) + " does not fit an unsigned " + std::to_string(bits) +
             "-bit integer");
    }
    return value;
}

float JsonIn::ReadFloat() {
    const std::size_t start = (SkipWhitespace(), pos_);
    const NumberToken token = ScanNumber();
    float value = 0.0f;
    const auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // On this error from_chars leaves value untouched, so the result has to be chosen by hand; the
    // sign is kept, giving -0.0f for -1e-60.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is an error.
        if (IsTinyMagnitude(token.text)) return token.text.front() == '-' ? -0.0f : 0.0f;
        pos_ = start;
        Fail("number " + std::string(token.text) + " is out of range for a 32-bit float");
    }
    return value;
}

double JsonIn::ReadDouble() {
    const std::size_t start = (SkipWhitespace(), pos_);
    const NumberToken token = ScanNumber();
    double value = 0.0;
    const auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (IsTinyMagnitude(token.text)) return token.text.front() == '-' ? -0.0 : 0.0;
        pos_ = start;
        Fail("number " + std::string(token.text) + " is out of range for a 64-bit float");
    }
    return value;
}

// Moves index past one whole sequence, or throws with the cursor on its first byte.
void JsonIn::ValidateUtf8(std::size_t& index) {
    const std::size_t length = Utf8SequenceLength(text_, index);
    if (length == 0) {
        std::string message = "text is not valid UTF-8 (byte 0x";
        const auto byte = static_cast<unsigned char>(text_[index]);
        message.push_back(kHex[byte >> 4]);
        message.push_back(kHex[byte & 15]);
        message.push_back(')');
        pos_ = index;
        Fail(message);
    }
    index += length;
}

std::string_view JsonIn::StringToken() {
    // Called with pos_ on the opening quote.
    std::size_t i = ++pos_;
    // Fast path: no escapes.
    while (i < text_.size()) {
        // Until a backslash turns up, the result can be a view straight into the text and nothing
        // is copied. Bytes are still checked on the way, so both paths accept the same characters.
        const auto c = static_cast<unsigned char>(text_[i]);
        if (c == '"') {
            const std::string_view view = text_.substr(pos_, i - pos_);
            pos_ = i + 1;
            return view;
        }
        if (c == '\\') break;
        if (c < 0x20) {
            pos_ = i;
            Fail("control character inside a text");
        }
        if (c >= 0x80) {
            ValidateUtf8(i);
        } else {
            ++i;
        }
    }
    if (i >= text_.size()) Fail("unterminated text");

    // From the first backslash on, the decoded text differs from the source, so the part already
    // checked is copied and the rest is built behind it. pos_ stays at the start of the text while
    // i advances, and is set again only on return or failure.
    scratch_.assign(text_.data() + pos_, i - pos_);
    // Reads exactly four hex digits of either case without moving i; the caller steps over them.
    // Example: 00e9 gives 0xE9.
    const auto readHex4 = [&](std::size_t at) {
        if (at + 4 > text_.size()) {
            pos_ = at;
            Fail("truncated \\u escape");
        }
        std::uint32_t value = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char h = text_[k];
            value <<= 4;
            if (h >= '0' && h <= '9')
                value |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                value |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                value |= static_cast<std::uint32_t>(h - 'A' + 10);
            else {
                pos_ = k;
                Fail("invalid \\u escape");
            }
        }
        return value;
    };
    while (true) {
        if (i >= text_.size()) {
            pos_ = i;
            Fail("unterminated text");
        }
        const auto c = static_cast<unsigned char>(text_[i]);
        if (c == '"') {
            pos_ = i + 1;
            return scratch_;
        }
        if (c < 0x20) {
            pos_ = i;
            Fail("control character inside a text");
        }
        if (c >= 0x80) {
            const std::size_t start = i;
            ValidateUtf8(i);
            scratch_.append(text_.data() + start, i - start);
            continue;
        }
        if (c != '\\') {
            scratch_.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (i + 1 >= text_.size()) {
            pos_ = i;
            Fail("unterminated text");
        }
        const char escape = text_[i + 1];
        i += 2;
        switch (escape) {
            case '"':
                scratch_.push_back('"');
                break;
            case '\\':
                scratch_.push_back('\\');
                break;
            case '/':
                scratch_.push_back('/');
                break;
            case 'b':
                scratch_.push_back('\b');
                break;
            case 'f':
                scratch_.push_back('\f');
                break;
            case 'n':
                scratch_.push_back('\n');
                break;
            case 'r':
                scratch_.push_back('\r');
                break;
            case 't':
                scratch_.push_back('\t');
                break;
            case 'u': {
                std::uint32_t cp = readHex4(i);
                i += 4;
                // i is now past the six characters of the escape, so i - 6 is its backslash.
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    pos_ = i - 6;
                    Fail("lone low surrogate in a \\u escape");
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (i + 1 >= text_.size() || text_[i] != '\\' || text_[i + 1] != 'u') {
                        pos_ = i - 6;
                        Fail("lone high surrogate in a \\u escape");
                    }
                    const std::uint32_t low = readHex4(i + 2);
                    if (low < 0xDC00 || low > 0xDFFF) {
                        pos_ = i;
                        Fail("invalid surrogate pair in a \\u escape");
                    }
                    i += 6;
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600. The largest pair gives 0x10FFFF, the limit AppendUtf8
                    // expects.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(scratch_, cp);
                break;
            }
            default:
                pos_ = i - 2;
                Fail("invalid escape in a text");
        }
    }
}

void JsonIn::ReadString(std::string& out) {
    if (Peek() != '"') Fail("expected a text");
    const std::string_view view = StringToken();
    // Copied, because the view may lie in scratch_ and would change with a later read.
    out.assign(view.data(), view.size());
}

void JsonIn::SkipValue() {
    // Skipped values are held to the same grammar, nesting limit and UTF-8 checks as known fields,
    // so damage inside an unknown field still throws. Numbers are only scanned, so one too large
    // for any type is skipped without error.
    switch (Peek()) {
        case '{':
            if (BeginObject()) {
                do {
                    Key();
                    SkipValue();
                } while (NextMember());
            }
            return;
        case '[':
            if (BeginArray()) {
                do {
                    SkipValue();
                } while (NextElement());
            }
            return;
        case '"':
            StringToken();
            return;
        case 't':
            SkipLiteral("true");
            return;
        case 'f':
            SkipLiteral("false");
            return;
        case 'n':
            SkipLiteral("null");
            return;
        case '\0':
            if (pos_ >= text_.size()) Fail("unexpected end of text, expected a value");
            Fail("unexpected character");
        default:
            ScanNumber();
            return;
    }
}

void JsonIn::ExpectEnd() {
    // Called after the outermost value has been read; a second value behind it, as in {} {}, is an
    // error.
    SkipWhitespace();
    if (pos_ != text_.size()) Fail("unexpected text after the record");
}

}  // namespace bm::record_json
