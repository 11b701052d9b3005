#pragma once

// The JSON reading and writing primitives behind the record codec (saving/record_codec.h).
// They know nothing of records: the codec drives them from each record's field list.

#include <cstdint>
#include <string>
#include <string_view>

namespace bm::record_json {

// Appends compact JSON to a text buffer.
class JsonOut {
public:
    explicit JsonOut(std::string& buffer) : buffer_(buffer) {}

    void Raw(char c) { buffer_.push_back(c); }
    void Raw(std::string_view text) { buffer_.append(text); }
    // "name": for a field name declared in code (never needs escaping).
    void Key(const char* name, bool first);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // Shortest text that reads back as the same float; non-finite values are written as null.
    void Float(float value);
    void Double(double value);
    void Bool(bool value) { Raw(value ? std::string_view("true") : std::string_view("false")); }
    // Escapes quotes, backslashes and control characters; any byte sequence that is not UTF-8
    // is replaced by U+FFFD so the written record always reads back.
    void String(std::string_view text);

private:
    std::string& buffer_;
};

// Reads JSON text strictly, token by token, with clear errors (GameError
// "RecordDecodeException: ...") naming the field being read and the byte offset.
class JsonIn {
public:
    static constexpr int kMaxDepth = 64;

    explicit JsonIn(std::string_view text) : text_(text) {}

    void SkipWhitespace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++pos_;
        }
    }
    // Next non-blank character without consuming it; '\0' at the end of the text.
    char Peek() {
        SkipWhitespace();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }

    // Objects: BeginObject consumes '{' and reports whether a member follows; after each
    // member, NextMember consumes ',' (true) or '}' (false).
    bool BeginObject();
    bool NextMember();
    // A member name and its ':'. The view stays valid until the next read.
    std::string_view Key();
    // Arrays, the same way.
    bool BeginArray();
    bool NextElement();

    // Consumes null and returns true when the next value is null.
    bool TryNull();
    bool ReadBool();
    // A whole number within [min, max]; bits names the width in errors.
    std::int64_t ReadInteger(std::int64_t min, std::int64_t max, int bits);
    std::uint64_t ReadUnsigned(std::uint64_t max, int bits);
    float ReadFloat();
    double ReadDouble();
    void ReadString(std::string& out);
    // Skips any value (used for fields the record does not know).
    void SkipValue();
    // Only whitespace may follow the top-level value.
    void ExpectEnd();

    // The field name used in error messages; returns the previous one.
    const char* SetField(const char* name) {
        const char* previous = field_;
        field_ = name;
        return previous;
    }

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    struct NumberToken {
        std::string_view text;
        bool whole = true;  // no fraction and no exponent
    };
    NumberToken ScanNumber();
    void Expect(char c);
    void Enter();
    void Leave() { --depth_; }
    // Parses a string token; returns a view into the text when it has no escapes, else into
    // scratch_.
    std::string_view StringToken();
    void ValidateUtf8(std::size_t& index);
    void SkipLiteral(std::string_view literal);

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    const char* field_ = nullptr;
    std::string scratch_;
};

}  // namespace bm::record_json
