#pragma once

#include "economy/building_prefab_properties.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bm {

class AssetStore;
class Log;

inline constexpr std::string_view kBuildingCatalogueFolder = "BuildingPrefabProperties";

// The building catalogue: one slot per text asset of the catalogue folder, in listing order.
// A slot whose asset could not be read stays empty; the rest of the game skips it.
class BuildingCatalogue {
public:
    BuildingCatalogue() = default;
    explicit BuildingCatalogue(std::vector<std::optional<BuildingPrefabProperties>> entries);

    // Reads every asset of the folder: the id is the second piece of the asset name split at
    // "_" (empty pieces dropped), sortingOrder its position. Failures are logged per asset.
    static BuildingCatalogue Load(const AssetStore& assets, Log& log);
    // One entry from its JSON (id and sortingOrder are left for the caller). GameError when the
    // text is not an entry.
    static BuildingPrefabProperties ParseEntry(std::string_view json);
    // The id piece of an asset name, or none when the name has no second piece.
    static std::optional<std::string> IdFromAssetName(std::string_view assetName);

    const std::vector<std::optional<BuildingPrefabProperties>>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    // The first entry with this id, or null.
    const BuildingPrefabProperties* Find(std::string_view id) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<std::optional<BuildingPrefabProperties>> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace bm
