/*
 * Offers the catalogue's buildings as tiles, shows the texts of the chosen one and puts the hub
 * into build mode for it. Initialize finds the widgets, registers the list in the shared context
 * under its orientation and loads the tiles. A tap runs UpdateUserInterface and then Build, which
 * checks the requirements, has the context measure the models and marks the plots. BuildingBuilt
 * remembers the latest construction and its price so that Revert can take it back.
 */
#include "ui/building_list.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_prefab_properties.h"
#include "economy/building_type.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "engine/model.h"
#include "engine/model_library.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"
#include "ui/building_item.h"
#include "ui/colors.h"
#include "ui/construction_context.h"
#include "ui/layout.h"
#include "ui/main_menu.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <exception>

namespace bm::ui {

namespace {

// The search goes on from where the text was cut, so a match formed with the characters before the
// cut stays: "bubuildild" without "build" gives "build". The part must not be empty, or the loop
// would never end.
std::string WithoutAll(std::string text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

}  // namespace

int ConstructionPageOf(const BuildingPrefabProperties& entry) {
    switch (entry.buildingType) {
        case BuildingType::RealEstate:
            return 0;
        case BuildingType::Commercial:
        case BuildingType::Factory:
        case BuildingType::Warehouse:
        case BuildingType::CompanyHQ:
            return 1;
        // Kinds not named above, including ones added later, land on the last page.
        default:
            return 2;
    }
}

BuildingList::BuildingList(ConstructionContext& context, bool landscape, int page)
    : isLandscape(landscape), context_(context), page_(page) {}

// Widgets assigned beforehand are kept; those not found stay null, and their users check for that.
// Call it once, since each call adds another listener to the revert button.
void BuildingList::Initialize() {
    const Node& node = GetNode();
    if (title == nullptr) title = FindWidget<Text>(node, "title");
    if (description == nullptr) description = FindWidget<Text>(node, "description");
    if (requirements == nullptr) requirements = FindWidget<Text>(node, "requirements");
    if (buttonRevert == nullptr) buttonRevert = FindWidget<Button>(node, "buttonRevert");
    if (strip == nullptr) strip = node.FindDescendant("Strip");
    if (buttonRevert != nullptr) buttonRevert->AddListener([this] { Revert(); });
    (isLandscape ? context_.buildingListLandscape : context_.buildingList) = this;
    // Nothing has been built through this list yet, so there is nothing to take back.
    EnableRevertButton(false);
    LoadList();
}

void BuildingList::OnDestroy() {
    BuildingList*& registered = isLandscape ? context_.buildingListLandscape : context_.buildingList;
    // Another list may have registered in the same slot since; its entry must survive the end of
    // this one.
    if (registered == this) registered = nullptr;
}

std::vector<const BuildingPrefabProperties*> BuildingList::OfferedEntries() const {
    std::vector<const BuildingPrefabProperties*> entries;
    for (const auto& slot : context_.scene.Hub().Catalogue().Entries()) {
        if (!slot) continue;
        if (page_ != kAllEntries && ConstructionPageOf(*slot) != page_) continue;
        // These are addresses inside the catalogue, valid as long as its entries stay where they
        // are.
        entries.push_back(&*slot);
    }
    // Equal sorting orders keep the catalogue's sequence: 20, 10, 20 gives the second entry, then
    // the first, then the third. UpdateList relies on a repeatable order because it matches
    // entries to tiles by index.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    return entries;
}

void BuildingList::LoadList() {
    for (BuildingItem* item : buildingItemsInScene) item->GetNode().Destroy();
    buildingItemsInScene.clear();
    if (strip == nullptr) return;
    CityScene& scene = context_.scene;
    const std::vector<const BuildingPrefabProperties*> entries = OfferedEntries();
    const Vec2 tileSize{buildingItemWidth - 10.0f, Height(*strip)};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BuildingPrefabProperties& entry = *entries[i];
        BuildingItem& item =
            BuildBuildingItem(*strip, *this, entry, buildingItemWidth * static_cast<float>(i), tileSize);
        try {
            // A price that cannot be worked out is logged and leaves the new tile at 0; the
            // remaining tiles still load.
            item.price = entry.GetEffectivePrice(scene);
        } catch (const std::exception& error) {
            scene.GetLog().Error("Could not price " + entry.id, error);
        }
        item.title = context_.texts.Translate(entry.id + "Title");
        item.UpdateUserInterface(true);
        buildingItemsInScene.push_back(&item);
    }
    // Tiles are 10 narrower than their spacing, and the last needs no gap after it: three tiles at
    // a spacing of 210 take 620. With no entries the result is -10, hence the clamp to 0.
    const float width = buildingItemWidth * static_cast<float>(entries.size()) - 10.0f;
    SetSizeWithCurrentAnchors(*strip, Axis::Horizontal, std::max(width, 0.0f));
    // Before a tile is chosen the space above the tiles tells of the first one, not nothing.
    if (selectedBuildingPrefab == nullptr && !entries.empty()) ShowEntryTexts(*entries.front());
}

void BuildingList::ShowEntryTexts(const BuildingPrefabProperties& entry) {
    const TextSource& texts = context_.texts;
    if (title != nullptr) title->SetText(texts.Translate(entry.id + "Title"));
    if (description != nullptr) description->SetText(texts.Translate(entry.id + "Description"));
    if (requirements != nullptr) {
        // Reset first, because an earlier entry with unmet requirements may have left the negative
        // colour.
        requirements->color = Color::White();
        if (entry.requirements.empty()) {
            requirements->SetText("");
        } else {
            requirements->SetText(texts.Translate(entry.id + "Requirements"));
            if (!FulfillRequirements(entry)) requirements->color = Colors::ColorNegative();
        }
    }
}

void BuildingList::UpdateList() {
    const std::vector<const BuildingPrefabProperties*> entries = OfferedEntries();
    // Refreshes existing tiles without adding or removing any, so it stops at the shorter of the
    // two lists.
    for (std::size_t i = 0; i < buildingItemsInScene.size() && i < entries.size(); ++i) {
        BuildingItem& item = *buildingItemsInScene[i];
        item.buildingPrefabProperties = entries[i];
        try {
            item.price = entries[i]->GetEffectivePrice(context_.scene);
        } catch (const std::exception& error) {
            // Unlike in LoadList, the tile keeps the price it had before.
            context_.scene.GetLog().Error("Could not price " + entries[i]->id, error);
        }
        item.title = context_.texts.Translate(entries[i]->id + "Title");
        item.UpdateUserInterface(false);
    }
}

void BuildingList::UpdateUserInterface(const BuildingPrefabProperties& entry) {
    selectedBuildingPrefab = &entry;
    // The chosen tile stands out from the others.
    for (BuildingItem* item : buildingItemsInScene) {
        if (item == nullptr || item->backgroundImage == nullptr) continue;
        // Entries are compared by address, so callers must pass the catalogue's own object, not a
        // copy.
        if (item->buildingPrefabProperties == &entry) {
            Fixed(*item->backgroundImage, kChosenTileColor);
        } else {
            Themed(*item->backgroundImage, StyleSlot::ButtonBackground);
        }
    }
    ShowEntryTexts(entry);
    CityViewManager& hub = context_.scene.Hub();
    // Choosing an entry ends a placement in progress, even if the new entry's requirements then
    // keep Build from starting another.
    hub.buildMode = false;
    hub.selectedBuildingPrefabProperties = nullptr;
    hub.DisableAllPlotMarkings();
}

void BuildingList::Build() {
    // Returns without touching the hub, so the build mode stays as the caller left it.
    if (selectedBuildingPrefab == nullptr || !FulfillRequirements(*selectedBuildingPrefab)) return;
    CityViewManager& hub = context_.scene.Hub();
    hub.buildMode = true;
    hub.selectedBuildingPrefabProperties = selectedBuildingPrefab;
    CalculateBuildingSizes(*selectedBuildingPrefab);
    hub.ShowPlotMarking();
}

void BuildingList::CalculateBuildingSizes(const BuildingPrefabProperties& entry) {
    context_.CalculateBuildingSizes(entry);
}

void ConstructionContext::CalculateBuildingSizes(const BuildingPrefabProperties& entry) {
    buildingSizes.clear();
    // Records which entry the sizes belong to.
    buildingSizesEntry = &entry;
    for (const std::string& path : entry.GetBuildingUpgradeLevel(1).assetPath) {
        const ModelDefinition* model = nullptr;
        try {
            model = scene.Models().Find(path);
        } catch (const std::exception& error) {
            scene.GetLog().Error("Could not read " + path, error);
        }
        if (model == nullptr) {
            scene.GetLog().Error("Invalid Building Asset Path: " + path);
            // A skipped path leaves no placeholder, so sizes and paths need not share indices: if
            // the second of three models is missing, the third one's size is at index 1.
            continue;
        }
        buildingSizes.push_back(model->bounds.Size());
    }
}

std::vector<bool> BuildingList::Requirements(const BuildingPrefabProperties& entry) const {
    const CityViewManager& hub = context_.scene.Hub();
    std::vector<bool> checks;
    for (const std::string& requirement : entry.requirements) {
        // Requirements are words searched for fixed parts: "buildFactory" leaves "Factory" to be
        // parsed as a kind, and a building of that kind must exist.
        if (requirement.find("build") != std::string::npos) {
            const std::string kindName = WithoutAll(requirement, "build");
            if (const auto kind = ParseBuildingType(kindName, true)) {
                checks.push_back(hub.BuildingExists(*kind));
            } else {
                // An unknown kind adds no check, so it is reported but does not block
                // construction.
                context_.scene.GetLog().Warning("Unknown building kind in requirement \"" + requirement + "\" of " +
                                                entry.id);
            }
        }
        // Tested apart from "build", so one requirement can add two checks or none; the result
        // does not line up with the requirements by index.
        if (requirement.find("unique") != std::string::npos) checks.push_back(!hub.BuildingExists(entry.buildingType));
    }
    return checks;
}

bool BuildingList::FulfillRequirements(const BuildingPrefabProperties& entry) const {
    const std::vector<bool> checks = Requirements(entry);
    // An entry without checks passes, as all_of is true for an empty range.
    return std::all_of(checks.begin(), checks.end(), [](bool check) { return check; });
}

// Holds a single construction: the next one replaces it, and the earlier one can no longer be
// reverted from here.
void BuildingList::BuildingBuilt(PlotBehavior& plot, std::int64_t price) {
    lastBuildPlotBehavior = &plot;
    LastBuildPrice = price;
    EnableRevertButton(true);
    // The prize wheel's reduction served this construction; the tiles show full prices again.
    context_.scene.Persistence().SetBuildingCostsReduction(0.0f);
    // Starts placement again for the same entry if its requirements still hold with the new
    // building in place.
    Build();
    // Must follow the reset of the reduction, since the effective prices are read again here.
    UpdateList();
}

void BuildingList::Revert() {
    PlotBehavior* plot = lastBuildPlotBehavior;
    const std::int64_t price = LastBuildPrice;
    // Taken over into locals and cleared before anything else, so a second tap finds no plot and
    // cannot refund again.
    lastBuildPlotBehavior = nullptr;
    LastBuildPrice = 0;
    EnableRevertButton(false);
    if (plot == nullptr) return;
    CityScene& scene = context_.scene;
    SaveLoadManager& persistence = scene.Persistence();
    // Demolished meanwhile (from its window, the panel still open): nothing is left to take
    // back, and refunding it would pay the price twice.
    if (!persistence.BuildingPropertiesDoesExist(plot->GetPlotId())) {
        scene.GetLog().Warning("Nothing to revert on " + plot->GetPlotId() + ": its building is gone");
        Build();
        return;
    }
    // Pays back the amount recorded at construction, not the entry's present price.
    scene.MoneyLedger().AddMoney(price, true, MoneySource::Purchases);
    persistence.RemoveBuildingProperties(plot->GetPlotId());
    plot->UpdatePlot(nullptr);
    // Comes after the record is removed, so that requirements such as "unique" are checked without
    // the reverted building.
    Build();
}

void BuildingList::EnableRevertButton(bool enable) {
    if (buttonRevert != nullptr) buttonRevert->interactable = enable;
}

BuildingItem* BuildingList::FindItem(std::string_view entryId) const {
    for (BuildingItem* item : buildingItemsInScene) {
        // The first match wins; an id that has no tile on this page gives null.
        if (item->buildingPrefabProperties != nullptr && item->buildingPrefabProperties->id == entryId) return item;
    }
    return nullptr;
}

// Null while no list of the wanted orientation is registered, so callers have to check.
BuildingList* ConstructionContext::FindBuildingList() const {
    return Menu::UseLandscapeBuildingList(scene) ? buildingListLandscape : buildingList;
}

}  // namespace bm::ui
