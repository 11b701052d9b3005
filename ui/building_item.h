#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "ui/controls.h"
#include "ui/widget.h"

#include <cstdint>
#include <string>

namespace bm {
struct BuildingPrefabProperties;
}

namespace bm::ui {

class BuildingList;

// One tile of the construction strip: the entry's preview, title and effective price. Tapping
// it selects the entry. The tile's node is named after the entry's id.
// Elements by name: "backgroundImage", "previewImage", "titleText", "priceText".
class BuildingItem final : public Behavior {
public:
    explicit BuildingItem(BuildingList& list) : buildingList(&list) {}

    // The tap: the entry's details, then placement mode when its requirements hold.
    void SelectBuilding();
    // Price and title into their texts; with updateImage the preview names the entry's level-1
    // model, whose picture the presenter renders.
    void UpdateUserInterface(bool updateImage);

    const BuildingPrefabProperties* buildingPrefabProperties = nullptr;
    std::string building;  // the entry's first level-1 model, "" when it has none
    std::int64_t price = 0;
    std::string title;
    Image* previewImage = nullptr;
    Text* titleText = nullptr;
    Text* priceText = nullptr;
    Image* backgroundImage = nullptr;
    BuildingList* buildingList;
};

// A tile for the entry at x in the strip, tileSize large, as the strip's last child.
BuildingItem& BuildBuildingItem(Node& strip, BuildingList& list, const BuildingPrefabProperties& entry, float x,
                                Vec2 tileSize);

}  // namespace bm::ui
