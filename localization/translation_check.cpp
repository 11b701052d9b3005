/*
 * Finds gaps in the translation table. AllKeys merges the table's own keys with the required ones
 * into one list, and FindMissingTexts tests each language against that list, while
 * FindMissingFallbackKeys looks at the first language alone. CatalogueTranslationKeys derives
 * further keys from asset names and contents; it returns owning strings, which must outlive views
 * made from them as required keys.
 */
#include "localization/translation_check.h"

#include "engine/asset_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace bm {

namespace {

std::vector<std::string> AllKeys(const TranslationDatabase& database, std::span<const std::string_view> requiredKeys) {
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    const auto add = [&](std::string_view key) {
        // The set holds folded keys and the list keeps the spelling met first, so "Yes" followed
        // by "YES" leaves the single entry "Yes".
        if (seen.insert(FoldTranslationKey(key)).second) keys.emplace_back(key);
    };
    for (const Language& language : database.languages) {
        for (const TranslationObject& entry : language.TranslationObjects()) add(entry.id);
    }
    for (std::string_view key : requiredKeys) add(key);
    return keys;
}

}  // namespace

std::vector<MissingTexts> FindMissingTexts(const TranslationDatabase& database,
                                           std::span<const std::string_view> requiredKeys) {
    const std::vector<std::string> keys = AllKeys(database, requiredKeys);
    std::vector<MissingTexts> result;
    for (const Language& language : database.languages) {
        MissingTexts missing{language.languageName, {}};
        for (const std::string& key : keys) {
            if (language.FindTranslationObject(key) == nullptr) missing.keys.push_back(key);
        }
        result.push_back(std::move(missing));
    }
    return result;
}

std::vector<std::string> FindMissingFallbackKeys(const TranslationDatabase& database,
                                                 std::span<const std::string_view> requiredKeys) {
    std::vector<std::string> missing;
    for (std::string_view key : requiredKeys) {
        // The empty test has to come first, since front() on an empty vector is undefined; without
        // languages each required key counts as missing.
        if (database.languages.empty() || database.languages.front().FindTranslationObject(key) == nullptr) {
            missing.emplace_back(key);
        }
    }
    return missing;
}

std::vector<std::string> CatalogueTranslationKeys(const AssetStore& assets) {
    std::vector<std::string> keys;
    for (const TextAsset& asset : assets.LoadFolder("BuildingPrefabProperties")) {
        std::vector<std::string_view> pieces;
        std::string_view name = asset.name;
        while (!name.empty()) {
            // Without a further '_' find gives npos, which min turns into the length of the rest,
            // so the last piece is taken too.
            const std::size_t end = std::min(name.find('_'), name.size());
            // Empty pieces are dropped: "a__b" gives "a" and "b", which makes "b" the id.
            if (end > 0) pieces.push_back(name.substr(0, end));
            name.remove_prefix(std::min(end + 1, name.size()));
        }
        // The false argument makes a syntax error yield a discarded value instead of an exception;
        // that value is no object, so the next line skips the asset.
        const auto json = nlohmann::json::parse(asset.text, nullptr, false);
        if (pieces.size() < 2 || !json.is_object()) continue;
        const std::string id(pieces[1]);
        keys.push_back(id + "Title");
        keys.push_back(id + "Description");
        const auto requirements = json.find("requirements");
        if (requirements != json.end() && requirements->is_array() && !requirements->empty()) {
            keys.push_back(id + "Requirements");
        }
    }
    return keys;
}

}  // namespace bm
