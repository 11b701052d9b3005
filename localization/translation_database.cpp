/*
 * Folds keys for comparison and stores a language's entries in a vector beside a map from folded
 * key to position; adding and finding must fold alike.
 */
#include "localization/translation_database.h"

#include "platform/culture.h"

#include <algorithm>

namespace bm {

std::string FoldTranslationKey(std::string_view id) {
    const bool ascii = std::all_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) return FoldCaseInvariant(id);
    std::string folded(id);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

void Language::AddTranslationObject(TranslationObject entry) {
    // emplace keeps an existing key: the first row with a key wins.
    firstByFoldedKey_.emplace(FoldTranslationKey(entry.id), translationObjects_.size());
    // The position stored above is the size before this push, hence the new entry's index.
    translationObjects_.push_back(std::move(entry));
}

const TranslationObject* Language::FindTranslationObject(std::string_view id) const {
    const auto it = firstByFoldedKey_.find(FoldTranslationKey(id));
    // The pointer leads into the vector, so adding another entry may invalidate it.
    return it == firstByFoldedKey_.end() ? nullptr : &translationObjects_[it->second];
}

}  // namespace bm
