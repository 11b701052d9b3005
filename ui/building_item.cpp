/*
 * Builds one tile of the construction strip and passes its tap on to the list. The build function
 * creates the widgets and stores pointers to them in the behavior, but leaves price and title
 * unset; the caller sets both and then calls UpdateUserInterface to show them.
 */
#include "ui/building_item.h"

#include "economy/building_prefab_properties.h"
#include "engine/node.h"
#include "ui/building_list.h"
#include "ui/construction_context.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

namespace bm::ui {

void BuildingItem::SelectBuilding() {
    if (buildingPrefabProperties == nullptr) return;
    // The order matters: the first call stores the entry and switches build mode off, the second
    // reads the stored entry and may switch the mode on again.
    buildingList->UpdateUserInterface(*buildingPrefabProperties);
    buildingList->Build();
}

void BuildingItem::UpdateUserInterface(bool updateImage) {
    if (updateImage && previewImage != nullptr && !building.empty()) previewImage->picture = building;
    if (priceText != nullptr) priceText->SetText(buildingList->Context().texts.FormatMoney(price, false));
    if (titleText != nullptr) titleText->SetText(title);
}

BuildingItem& BuildBuildingItem(Node& strip, BuildingList& list, const BuildingPrefabProperties& entry, float x,
                                Vec2 tileSize) {
    Button& button = AddWidget<Button>(strip, entry.id, {x, 0.0f, tileSize.x, tileSize.y});
    // A tile takes the look's button colours: background and both texts.
    Themed(button, StyleSlot::ButtonBackground);
    Node& tile = button.GetNode();
    // Tiles hang from the top of the strip.
    button.anchorMin = button.anchorMax = {0.0f, 1.0f};
    button.pivot = {0.0f, 1.0f};
    tile.Ui().position = {x, 0.0f};

    Image& background = AddWidget<Image>(tile, "backgroundImage", {});
    Stretch(background.GetNode());
    Themed(background, StyleSlot::ButtonBackground);
    // Along the tile's height the price takes 4 to 34, the title 36 to 68 and the preview starts
    // at 70, ending 10 units before the far edge.
    Image& preview = AddWidget<Image>(tile, "previewImage", {10.0f, 70.0f, tileSize.x - 20.0f, tileSize.y - 80.0f});
    preview.color = Color::White();
    Text& titleText = AddText(tile, "titleText", {10.0f, 36.0f, tileSize.x - 20.0f, 32.0f}, "", 22.0f,
                              TextAlignment::MiddleCenter);
    Themed(titleText, StyleSlot::ButtonText);
    titleText.bold = true;
    titleText.wrap = false;
    Text& priceText = AddText(tile, "priceText", {10.0f, 4.0f, tileSize.x - 20.0f, 30.0f}, "", 22.0f,
                              TextAlignment::MiddleCenter);
    Themed(priceText, StyleSlot::ButtonText);
    priceText.wrap = false;

    BuildingItem& item = tile.AddBehavior<BuildingItem>(list);
    // The item keeps the entry's address, so the entry must outlive the tile.
    item.buildingPrefabProperties = &entry;
    item.backgroundImage = &background;
    item.previewImage = &preview;
    item.titleText = &titleText;
    item.priceText = &priceText;
    const auto& firstStage = entry.GetBuildingUpgradeLevel(1).assetPath;
    if (!firstStage.empty()) item.building = firstStage.front();
    button.AddListener([&item] { item.SelectBuilding(); });
    return item;
}

}  // namespace bm::ui
