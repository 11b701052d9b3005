/*
 * Answers questions about one catalogue entry: its current price, the models for a level, and
 * whether it may be built. Prices and requirements depend on the state of the city, so they are
 * worked out anew on each call. The level queries use just the entry's own stage list, and
 * GetIndexOfBuildingPath goes through GetBuildingUpgradeLevel for its search.
 */
#include "economy/building_prefab_properties.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/numeric.h"
#include "economy/possesion_utils.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"

#include <algorithm>

namespace bm {

namespace {
constexpr std::string_view kTutorialBuildingId = "ResidentialSuburbs";
constexpr std::int64_t kTutorialBuildingPrice = 50;
constexpr std::int32_t kHighestStagedLevel = 10;

// A static object, so GetBuildingUpgradeLevel can return a reference that stays valid when no
// stage fits.
const BuildingUpgradeLevel& EmptyStage() {
    static const BuildingUpgradeLevel kEmpty{};
    return kEmpty;
}

// Turns "buildPark" without "build" into "Park". The search goes on at the place of the cut, and
// the part must not be empty, because an empty one would be found again without end.
std::string WithoutAll(std::string text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}
}  // namespace

std::int64_t BuildingPrefabProperties::GetEffectivePrice(CityScene& scene) const {
    // The tutorial price is final: neither the base price nor the reduction is applied to it.
    if (id == kTutorialBuildingId && scene.Hub().FirstBuildingTutorialStepRunning()) return kTutorialBuildingPrice;
    const std::int64_t base = PossesionUtils::GetBuildingPrice(*this, scene.Hub());
    const float reduction = scene.Persistence().BuildingCostsReduction();
    const auto baseSingle = static_cast<float>(base);
    // The reduction is a fraction of the base, so a base of 200 with 0.1 costs 180.
    return numeric::nearest(baseSingle - reduction * baseSingle);
}

const BuildingUpgradeLevel& BuildingPrefabProperties::GetBuildingUpgradeLevel(std::int32_t level) const {
    // Going backwards, the first stage that fits is the highest one not above the level. With
    // stages at 1, 4 and 7, level 5 gives the stage of 4, and level 0 gives the empty stage.
    for (auto it = buildingUpgradeLevels.rbegin(); it != buildingUpgradeLevels.rend(); ++it) {
        if (it->level <= level) return *it;
    }
    return EmptyStage();
}

bool BuildingPrefabProperties::AssignNewVariantIndex(std::int32_t level) const {
    return std::any_of(buildingUpgradeLevels.begin(), buildingUpgradeLevels.end(),
                       [&](const BuildingUpgradeLevel& stage) { return stage.level == level; });
}

std::int32_t BuildingPrefabProperties::GetIndexOfBuildingPath(std::string_view path) const {
    for (std::int32_t level = 1; level <= kHighestStagedLevel; ++level) {
        // The result is a position within one stage, not across the entry. If level 1 lists two
        // models and level 4 lists two others, the second model of level 4 gives 1. A result of 0
        // can mean the first model or no match.
        const auto& paths = GetBuildingUpgradeLevel(level).assetPath;
        const auto found = std::find(paths.begin(), paths.end(), path);
        if (found != paths.end()) return static_cast<std::int32_t>(found - paths.begin());
    }
    return 0;
}

bool BuildingPrefabProperties::RequirementsMet(const CityViewManager& hub, Log& log) const {
    for (const std::string& requirement : requirements) {
        // The words are looked for anywhere in the text, and the two tests are independent, so a
        // requirement containing both must pass both. Text with neither word blocks nothing, and
        // an empty list is met.
        if (requirement.find("build") != std::string::npos) {
            const std::string kindName = WithoutAll(requirement, "build");
            if (const auto kind = ParseBuildingType(kindName, true)) {
                if (!hub.BuildingExists(*kind)) return false;
            } else {
                log.Warning("Unknown building kind in requirement \"" + requirement + "\" of " + id);
            }
        }
        if (requirement.find("unique") != std::string::npos && hub.BuildingExists(buildingType)) return false;
    }
    return true;
}

}  // namespace bm
