// Arabic shaping and right-to-left reordering with GNU FriBidi.
#include "platform/arabic_shaper.h"

#include <fribidi.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace bm {

namespace {

// Shape and VisualOrder both strip this character from what they produce, so one that was already
// in the source text disappears too.
constexpr FriBidiChar kZeroWidthNoBreakSpace = 0xFEFF;

// Shape returns letters in reading order with their joined forms, and VisualOrder returns them in
// drawing order from left to right. Shape is const but fills cache_ without a lock, so calls to it
// on one instance must not overlap. Cache entries stay for the life of the shaper.
class FribidiArabicShaper final : public ArabicShaper {
public:
    std::string Shape(std::string_view text) const override {
        const std::string key(text);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        return cache_.emplace(key, ShapeUncached(text)).first->second;
    }

    std::string VisualOrder(std::string_view text) const override {
        if (text.empty()) return {};
        std::vector<FriBidiChar> chars = ToUnicode(text);
        if (chars.empty()) return std::string(text);
        const auto length = static_cast<FriBidiStrIndex>(chars.size());
        // One element more than the text needs; the resize below cuts it off again, or its zero
        // would be encoded as a NUL at the end of the string.
        std::vector<FriBidiChar> visual(chars.size() + 1);
        // The base direction is fixed rather than detected, so a line that opens with a Latin word
        // still runs from the right and that word ends up at the right edge.
        FriBidiParType direction = FRIBIDI_PAR_RTL;
        // Zero means failure, and the text then goes back in its original order. On success this
        // call also mirrors, so a "(" inside a right-to-left run becomes ")".
        if (fribidi_log2vis(chars.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0) {
            return std::string(text);
        }
        visual.resize(chars.size());
        std::erase(visual, kZeroWidthNoBreakSpace);
        return ToUtf8(visual);
    }

private:
    static std::vector<FriBidiChar> ToUnicode(std::string_view text) {
        // UTF-8 never has fewer bytes than code points.
        std::vector<FriBidiChar> chars(text.size());
        const FriBidiStrIndex length = fribidi_charset_to_unicode(
            FRIBIDI_CHAR_SET_UTF8, text.data(), static_cast<FriBidiStrIndex>(text.size()), chars.data());
        // Cuts the buffer to the decoded count: ten two-byte Arabic letters fill 10 of the 20
        // elements.
        chars.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return chars;
    }
    static std::string ToUtf8(const std::vector<FriBidiChar>& chars) {
        // Four bytes is the longest UTF-8 sequence and the extra one holds the terminating zero,
        // so 3 code points reserve 13 bytes before the cut to the written length.
        std::string result(chars.size() * 4 + 1, '\0');
        const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
            FRIBIDI_CHAR_SET_UTF8, chars.data(), static_cast<FriBidiStrIndex>(chars.size()), result.data());
        result.resize(static_cast<std::size_t>(bytes));
        return result;
    }

    // Each step feeds the next: character types, bracket types, embedding levels, joining types,
    // then the shapes. Text that cannot be decoded or levelled comes back unshaped.
    static std::string ShapeUncached(std::string_view text) {
        if (text.empty()) return {};
        // UTF-8 never has fewer bytes than code points.
        std::vector<FriBidiChar> chars(text.size());
        const FriBidiStrIndex length = fribidi_charset_to_unicode(
            FRIBIDI_CHAR_SET_UTF8, text.data(), static_cast<FriBidiStrIndex>(text.size()), chars.data());
        if (length <= 0) return std::string(text);
        chars.resize(static_cast<std::size_t>(length));

        std::vector<FriBidiCharType> types(chars.size());
        fribidi_get_bidi_types(chars.data(), length, types.data());
        std::vector<FriBidiBracketType> brackets(chars.size());
        fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
        std::vector<FriBidiLevel> levels(chars.size());
        FriBidiParType direction = FRIBIDI_PAR_RTL;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) ==
            0) {
            return std::string(text);
        }
        std::vector<FriBidiArabicProp> joining(chars.size());
        fribidi_get_joining_types(chars.data(), length, joining.data());
        // Turns each letter's own joining type into the form its neighbours give it, such as
        // initial or final. It needs the levels because letters join only within one level, and it
        // must run before fribidi_shape, which picks the glyphs from this array and overwrites
        // chars in place.
        fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
        // Presentation forms and ligatures only: mirroring would turn a "<var>" placeholder
        // inside an Arabic text into ">var<".
        fribidi_shape(FRIBIDI_FLAGS_ARABIC, levels.data(), length, joining.data(), chars.data());

        // A ligature leaves a U+FEFF filler where its second letter was.
        std::erase(chars, kZeroWidthNoBreakSpace);
        std::string result(chars.size() * 4 + 1, '\0');
        const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
            FRIBIDI_CHAR_SET_UTF8, chars.data(), static_cast<FriBidiStrIndex>(chars.size()), result.data());
        result.resize(static_cast<std::size_t>(bytes));
        return result;
    }

    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace

std::unique_ptr<ArabicShaper> CreateArabicShaper() {
    return std::make_unique<FribidiArabicShaper>();
}

}  // namespace bm
