/*
 * Reads the catalogue of mansion improvements from text and ties each entry to its saved ownership
 * and translated name. LoadFromAssets fetches the text and ParseMansionImprovements turns it into
 * entries in line order. Parsed entries are not yet bound to a save store; Load does that for each
 * one separately.
 */
#include "economy/mansion_improvement.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/scene.h"
#include "localization/translation_manager.h"
#include "saving/save_keys.h"

#include <charconv>
#include <sstream>
#include <unordered_set>

namespace bm {

void MansionImprovement::Load(SaveStore& store) {
    // The key is built from id at this moment, so id must be set before Load, and renaming an id
    // in the data makes its stored ownership unreachable.
    own_ = SaveValue<bool>(store, std::string(kMansionImprovementKeyPrefix) + id, ConflictPolicy::Highest, false);
}

std::string MansionImprovement::GetTranslatedName(Scene& scene) const {
    if (const auto* translations = scene.GetServices().Find<TranslationManager>()) {
        return translations->GetTranslatedText(NameKey());
    }
    // Without a translation manager in the scene the key itself is shown.
    return NameKey();
}

std::vector<MansionImprovement> ParseMansionImprovements(std::string_view text, std::string_view fileName) {
    std::vector<MansionImprovement> items;
    std::unordered_set<std::string> ids;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Throws out of the parser, so one bad line yields no catalogue at all. It captures number by
    // reference and thus reports the line being read.
    const auto fail = [&](const std::string& problem) {
        throw GameError("MansionImprovementException: " + std::string(fileName) + ":" + std::to_string(number) + ": " +
                        problem);
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the reported number matches the
        // text.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty()) continue;
        if (parts.size() != 3) fail("expected \"ID PICTURE PRICE\"");
        std::int64_t price = 0;
        const std::string& priceText = parts[2];
        const auto [last, error] = std::from_chars(priceText.data(), priceText.data() + priceText.size(), price);
        // The end check rejects trailing characters such as "100x", which from_chars would
        // otherwise read as 100.
        if (error != std::errc() || last != priceText.data() + priceText.size() || price <= 0) {
            fail("bad price \"" + priceText + "\"");
        }
        if (!ids.insert(parts[0]).second) fail("the id " + parts[0] + " is given twice");
        items.emplace_back(parts[0], parts[1], price);
    }
    return items;
}

std::vector<MansionImprovement> MansionImprovementDatabase::LoadFromAssets(const AssetStore& assets) {
    const auto text = assets.ReadText(kMansionImprovementDatabaseAsset);
    // A missing asset gives an empty catalogue, whereas a malformed one throws.
    if (!text) return {};
    return ParseMansionImprovements(*text, kMansionImprovementDatabaseAsset);
}

}  // namespace bm
