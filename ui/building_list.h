#pragma once

#include "engine/behavior.h"
#include "ui/color.h"
#include "ui/controls.h"
#include "ui/widget.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bm {
struct BuildingPrefabProperties;
class PlotBehavior;
}  // namespace bm

namespace bm::ui {

// The background of the construction tile the player chose.
inline constexpr Color kChosenTileColor{0.78f, 0.88f, 1.0f, 1.0f};

class BuildingItem;
struct ConstructionContext;

// Which entries a page of the construction panel offers: homes, businesses, or every other
// kind; kAllEntries offers the whole catalogue.
inline constexpr int kAllEntries = -1;
inline constexpr int kConstructionPageCount = 3;
int ConstructionPageOf(const BuildingPrefabProperties& entry);

// The strip of catalogue entries on a page of the construction panel, with the details of the
// selected entry and the revert button. Selecting an entry whose requirements hold starts
// placement mode: the hub's buildMode and selected entry are set and the plots are marked.
// Elements by name: "title", "description", "requirements", "buttonRevert", and "Strip" (the
// content of the horizontal scroll view that holds the tiles).
class BuildingList final : public Behavior {
public:
    static constexpr float kDefaultItemWidth = 240.0f;

    BuildingList(ConstructionContext& context, bool isLandscape, int page);

    void OnDestroy() override;

    // Finds the elements, registers as the strip of its orientation and creates the tiles.
    void Initialize();
    // Creates a tile per offered entry, sorted by sortingOrder (ties keep catalogue order).
    void LoadList();
    // Pairs the tiles with the sorted entries again and refreshes prices and titles.
    void UpdateList();
    // Shows the entry's details and switches placement mode off.
    void UpdateUserInterface(const BuildingPrefabProperties& entry);
    // Placement mode for the selected entry, when its requirements hold.
    void Build();
    // Undoes the last construction of this opening: the price back, the building gone.
    void Revert();
    void EnableRevertButton(bool enable);
    bool FulfillRequirements(const BuildingPrefabProperties& entry) const;
    // One truth value per check of the entry's requirements.
    std::vector<bool> Requirements(const BuildingPrefabProperties& entry) const;
    // The plot's purchase in placement mode: remembers it for the revert, enables the revert
    // button, ends the price reduction and refreshes placement and prices.
    void BuildingBuilt(PlotBehavior& plot, std::int64_t price);
    // The footprints of the entry's level-1 models (for the plot markings).
    void CalculateBuildingSizes(const BuildingPrefabProperties& entry);

    // The catalogue entries this strip offers, in strip order.
    std::vector<const BuildingPrefabProperties*> OfferedEntries() const;
    BuildingItem* FindItem(std::string_view entryId) const;
    // The entry's title, description and requirements above the tiles (nothing placed).
    void ShowEntryTexts(const BuildingPrefabProperties& entry);
    int Page() const { return page_; }
    ConstructionContext& Context() const { return context_; }

    bool isLandscape;
    float buildingItemWidth = kDefaultItemWidth;
    Text* title = nullptr;
    Text* description = nullptr;
    Text* requirements = nullptr;
    Button* buttonRevert = nullptr;
    std::int64_t LastBuildPrice = 0;
    PlotBehavior* lastBuildPlotBehavior = nullptr;
    const BuildingPrefabProperties* selectedBuildingPrefab = nullptr;
    std::vector<BuildingItem*> buildingItemsInScene;
    Node* strip = nullptr;

private:
    ConstructionContext& context_;
    int page_;
};

}  // namespace bm::ui
