#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bm {

// One text of one language.
struct TranslationObject {
    std::string id;    // the key
    std::string text;  // the translated text, as shown (right-to-left texts in drawing order)
    // A right-to-left text before its reordering, in reading order, for texts composed of
    // several parts (a duration, a number with its suffix) that are reordered as a whole;
    // empty when it equals text.
    std::string readingOrderText;

    const std::string& ReadingOrder() const { return readingOrderText.empty() ? text : readingOrderText; }
};

// The texts of one column of the translation table, in table order. A key may occur on
// several rows; lookups ignore case and find the first. An index from the case-folded key to
// that first entry keeps lookups independent of the table's length.
class Language {
public:
    explicit Language(std::string name) : languageName(std::move(name)) {}

    std::string languageName;  // as written in the table's header

    void AddTranslationObject(TranslationObject entry);
    const std::vector<TranslationObject>& TranslationObjects() const { return translationObjects_; }
    // The first entry whose id equals id ignoring case, or null.
    const TranslationObject* FindTranslationObject(std::string_view id) const;
    bool IsRightToLeftLanguage() const { return languageName == "Arabic"; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::vector<TranslationObject> translationObjects_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> firstByFoldedKey_;
};

// Every language column of the table, in header order; the first is the fallback.
struct TranslationDatabase {
    std::vector<Language> languages;
};

// The key as lookups compare it: case folded the same way in every culture.
std::string FoldTranslationKey(std::string_view id);

}  // namespace bm
