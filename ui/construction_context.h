#pragma once

#include "engine/math_types.h"

#include <functional>
#include <optional>
#include <vector>

namespace bm {
struct BuildingPrefabProperties;
class CityScene;
}  // namespace bm

namespace bm::ui {

class BuildingList;
class TextSource;
class WindowManager;

// What the construction panels of one city share: the city, its texts and windows, the
// footprints of the entry being placed and the two strips currently shown (one per screen
// orientation; a strip registers itself when its page is created and leaves when it goes).
struct ConstructionContext {
    CityScene& scene;
    const TextSource& texts;
    WindowManager& windows;

    // Footprints (x, z used) of the level-1 models of the entry being placed.
    std::vector<Vec3> buildingSizes;
    // The entry those footprints belong to.
    const BuildingPrefabProperties* buildingSizesEntry = nullptr;
    BuildingList* buildingList = nullptr;           // portrait
    BuildingList* buildingListLandscape = nullptr;  // landscape
    // The height of the tutorial's current instruction while the tutorial runs (the panel
    // opens above it); none otherwise.
    std::function<std::optional<float>()> tutorialInstructionHeight;

    // The strip of the screen's current orientation, or null while its panel shows no strip.
    BuildingList* FindBuildingList() const;
    // The footprints of the entry's level-1 models, measured on their definitions. A missing
    // model logs "Invalid Building Asset Path: " and its path.
    void CalculateBuildingSizes(const BuildingPrefabProperties& entry);
};

}  // namespace bm::ui
