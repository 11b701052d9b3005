#pragma once

#include "localization/translation_database.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;

// The keys one language has no text for.
struct MissingTexts {
    std::string languageName;
    std::vector<std::string> keys;
};

// Per language, in header order: the keys without a text in that language, taken from every
// key of the table (spelled as first written) followed by the required keys
// the table does not have at all. Keys compare ignoring case.
std::vector<MissingTexts> FindMissingTexts(const TranslationDatabase& database,
                                           std::span<const std::string_view> requiredKeys);

// The required keys the first (fallback) column lacks; every one of them shows as its key.
std::vector<std::string> FindMissingFallbackKeys(const TranslationDatabase& database,
                                                 std::span<const std::string_view> requiredKeys);

// The keys the building catalogue composes from each entry's id (the second "_" piece of its
// asset's name): id + "Title", id + "Description", and id + "Requirements" for an entry with
// requirements. Assets that do not parse are left out (the catalogue reports them).
std::vector<std::string> CatalogueTranslationKeys(const AssetStore& assets);

}  // namespace bm
