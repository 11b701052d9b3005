/*
 * Reads building definitions from JSON text assets and finds them by id. Load takes each asset
 * through ParseEntry and IdFromAssetName, adds the id and position, and passes the slots to the
 * constructor, which builds the index. Errors in a single asset are thrown as exceptions and
 * caught in Load, so one bad asset costs its own slot and the others still load. Slots are not
 * closed up, which keeps positions equal to the listing order.
 */
#include "economy/building_catalogue.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace bm {

namespace {
using Json = nlohmann::json;

// Always throws, and [[noreturn]] tells the compiler so; the readers below rely on this and carry
// on after a failed check without a return.
[[noreturn]] void Invalid(const std::string& problem) {
    throw GameError("BuildingPrefabProperties: " + problem);
}

// A missing or null field reads as 0, like any field the asset leaves out.
std::int32_t ReadInt32(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    // Numbers written with a fraction or exponent are rejected, even 3.0, because the JSON library
    // stores them as floating point.
    if (!it->is_number_integer()) Invalid(std::string("\"") + key + "\" is not a whole number");
    // The library keeps non-negative integers from parsed text as unsigned 64-bit values, and they
    // need their own check. Read as signed, 18446744073709551615 would turn into -1 and pass the
    // range test below.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Invalid(std::string("\"") + key + "\" is out of range");
        }
        return static_cast<std::int32_t>(value);
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        Invalid(std::string("\"") + key + "\" is out of range");
    }
    return static_cast<std::int32_t>(value);
}

// A missing or null list gives an empty one, but a single element that is not text fails the whole
// entry.
std::vector<std::string> ReadStrings(const Json& object, const char* key) {
    std::vector<std::string> strings;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return strings;
    if (!it->is_array()) Invalid(std::string("\"") + key + "\" is not a list");
    for (const Json& element : *it) {
        if (!element.is_string()) Invalid(std::string("\"") + key + "\" holds something other than text");
        strings.push_back(element.get<std::string>());
    }
    return strings;
}
}  // namespace

BuildingCatalogue::BuildingCatalogue(std::vector<std::optional<BuildingPrefabProperties>> entries)
    : entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // try_emplace leaves an existing key alone, so of two entries with the same id the first
        // is found. The index holds positions rather than pointers, so it stays right when the
        // catalogue is copied or moved.
        if (entries_[i]) index_.try_emplace(entries_[i]->id, i);
    }
}

BuildingPrefabProperties BuildingCatalogue::ParseEntry(std::string_view text) {
    Json json;
    try {
        // Parser errors are rethrown through Invalid, so callers get a GameError for malformed
        // text as well as for wrong fields.
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        Invalid(error.what());
    }
    if (!json.is_object()) Invalid("the text is not a JSON object");

    BuildingPrefabProperties entry;
    entry.price = ReadInt32(json, "price");
    entry.maxBuildingLevel = ReadInt32(json, "maxBuildingLevel");
    const std::int32_t kind = ReadInt32(json, "buildingType");
    // An unknown kind would index every per-kind table out of range later on.
    if (!IsKnownBuildingType(kind)) Invalid("\"buildingType\" " + std::to_string(kind) + " is no building kind");
    entry.buildingType = static_cast<BuildingType>(kind);

    if (const auto stages = json.find("buildingUpgradeLevels"); stages != json.end() && !stages->is_null()) {
        if (!stages->is_array()) Invalid("\"buildingUpgradeLevels\" is not a list");
        // The stages keep the order of the JSON list and are not sorted here.
        // GetBuildingUpgradeLevel searches from the back, so the asset has to list them by
        // ascending level.
        for (const Json& stage : *stages) {
            if (!stage.is_object()) Invalid("a stage of \"buildingUpgradeLevels\" is not an object");
            entry.buildingUpgradeLevels.push_back({ReadInt32(stage, "level"), ReadStrings(stage, "assetPath")});
        }
    }
    entry.requirements = ReadStrings(json, "requirements");
    return entry;
}

// Counts non-empty pieces and returns the one numbered 1. For "A__B" the piece "A" is number 0,
// the gap between the underscores is skipped, and "B" is returned. "A" alone gives none.
std::optional<std::string> BuildingCatalogue::IdFromAssetName(std::string_view assetName) {
    int piece = 0;
    std::size_t start = 0;
    while (start <= assetName.size()) {
        std::size_t end = assetName.find('_', start);
        if (end == std::string_view::npos) end = assetName.size();
        if (end > start) {
            if (piece == 1) return std::string(assetName.substr(start, end - start));
            ++piece;
        }
        start = end + 1;
    }
    return std::nullopt;
}

BuildingCatalogue BuildingCatalogue::Load(const AssetStore& assets, Log& log) {
    const std::vector<TextAsset> texts = assets.LoadFolder(kBuildingCatalogueFolder);
    // All slots exist, empty, before the first asset is read, so a failure needs no cleanup and
    // later entries keep their positions.
    std::vector<std::optional<BuildingPrefabProperties>> entries(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextAsset& asset = texts[i];
        try {
            BuildingPrefabProperties entry = ParseEntry(asset.text);
            auto id = IdFromAssetName(asset.name);
            if (!id)
                throw GameError("BuildingPrefabProperties: the asset name " + asset.name +
                                " carries no id after \"_\"");
            entry.id = std::move(*id);
            entry.sortingOrder = static_cast<std::int32_t>(i);
            // Stored as the last step, after everything that can reject the asset, so a slot holds
            // a complete entry or nothing.
            entries[i] = std::move(entry);
        } catch (const std::exception& error) {
            log.Error("Could not parse json file " + asset.name);
            log.Error(error);
        }
    }
    return BuildingCatalogue(std::move(entries));
}

const BuildingPrefabProperties* BuildingCatalogue::Find(std::string_view id) const {
    const auto it = index_.find(id);
    // The slot can be read without a check because the constructor indexes filled slots only. The
    // pointer leads into the catalogue's own storage and must not outlive it.
    return it == index_.end() ? nullptr : &*entries_[it->second];
}

}  // namespace bm
