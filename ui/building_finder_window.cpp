/*
 * Builds a searchable list of buildings and takes the player to the one that is tapped. The build
 * function creates the search field, the shortcut row and an empty list, and hands the window
 * behavior pointers to the field and the list. The first fill of the window connects the search
 * and adds the rows; after that, a change of the search text destroys the rows and builds them
 * anew from the hub's records. A tapped row or shortcut moves the camera to the plot, opens the
 * building's default window through the hub and closes the finder.
 */
#include "ui/building_finder_window.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "engine/log.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kSearchHeight = 90.0f;
constexpr float kShortcutHeight = 90.0f;

// Converts byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Rows hang from the list's top edge, stretched across it.
Node& AddRow(Node& list, std::size_t index, CityScene& scene, Behavior& finder) {
    Button& row = AddTextButton(list, "Row" + std::to_string(index), {}, "");
    // Alternate rows stand apart in either look.
    Themed(row, index % 2 == 0 ? StyleSlot::ButtonBackground : StyleSlot::TextEdit);
    row.anchorMin = {0.0f, 1.0f};
    row.anchorMax = {1.0f, 1.0f};
    row.pivot = {0.5f, 1.0f};
    // A row fills its 60-unit slot except for 4 units at the bottom: row 0 spans 0 to -56 and row
    // 1 spans -60 to -116, measured from the list's top edge.
    SetOffsets(row.GetNode(), {kPadding, -kBuildingFinderRowHeight * static_cast<float>(index + 1) + 4.0f},
               {-kPadding, -kBuildingFinderRowHeight * static_cast<float>(index)});
    if (Text* caption = row.Caption()) {
        Themed(*caption, StyleSlot::ButtonText);
        caption->alignment = TextAlignment::MiddleLeft;
        caption->bold = false;
    }
    auto& item = row.GetNode().AddBehavior<BuildingFinderItemBehavior>(scene, finder);
    item.name = row.Caption();
    // Item and button sit on the same row node, which is why the listener can hold the item by
    // reference.
    row.AddListener([&item] { item.OpenBuilding(); });
    return row.GetNode();
}

// Rows know the finder as a plain Behavior, so the cast finds out whether it can be closed; with
// any other type the call does nothing.
void CloseFinder(Behavior& finder) {
    if (auto* window = dynamic_cast<BuildingWindowBehavior*>(&finder)) window->CloseWindow();
}

}  // namespace

// An unknown plot id or a scene without a city camera leaves the view where it is.
void FocusPlot(CityScene& scene, const std::string& plotId) {
    PlotBehavior* plot = scene.Hub().GetPlotById(plotId);
    auto* camera = scene.GetServices().Find<CityViewCameraBehavior>();
    if (plot != nullptr && camera != nullptr) camera->Camera().SetPlotInFocus(plot->GetNode().WorldPosition());
}

std::string BuildingFinderListName(CityScene& scene, const BuildingProperties& record) {
    switch (record.buildingType) {
        case BuildingType::Commercial:
        case BuildingType::Factory:
        case BuildingType::CompanyHQ:
            try {
                // There is no space before the bracket: a building "Corner" of the company "Foods"
                // is listed as "Corner(Foods)".
                return record.name + "(" + scene.Persistence().GetCompanyName(record.companyId) + ")";
            } catch (const std::exception& error) {
                // A company lookup that throws costs this row its brackets, not the whole list its
                // rows.
                scene.GetLog().Error(error);
                return record.name;
            }
        case BuildingType::StockExchange:
        case BuildingType::ClickerBuilding:
        case BuildingType::Airport:
        case BuildingType::MayorMansion:
            return scene.Translate(BuildingTypeName(record.buildingType));
        default:
            return record.name;
    }
}

// ------------------------------------------------------------------------------------ rows

void BuildingFinderItemBehavior::FillUserInterface(const std::string& text, const std::string& id) {
    if (name != nullptr) name->SetText(text);
    plotId = id;
}

// The row's own members are still read after the finder is told to close, so closing must not free
// the row within that call.
void BuildingFinderItemBehavior::OpenBuilding() {
    CloseFinder(finder_);
    FocusPlot(scene_, plotId);
    scene_.Hub().OpenDefaultWindowAccordingToBuildingType(plotId, true);
}

void BuildingFinderQuickAcessItemBehavior::Open(BuildingType kind) {
    PlotBehavior* plot = scene_.Hub().GetFirstPlotBehaviorOfType(kind);
    // Without such a building the finder stays open.
    if (plot == nullptr) return;
    FocusPlot(scene_, plot->GetPlotId());
    scene_.Hub().OpenDefaultWindowAccordingToBuildingType(plot->GetPlotId(), true);
    // This behavior holds no reference to its window, so it climbs from the shortcut panel through
    // the parents to the first node that carries the finder.
    for (Node* node = GetNode().Parent(); node != nullptr; node = node->Parent()) {
        if (auto* finder = node->GetBehavior<BuildingFinderWindowBehavior>()) {
            finder->CloseWindow();
            return;
        }
    }
}

void BuildingFinderQuickAcessItemBehavior::OpenClickerBuilding() { Open(BuildingType::ClickerBuilding); }
void BuildingFinderQuickAcessItemBehavior::OpenStockExchange() { Open(BuildingType::StockExchange); }
void BuildingFinderQuickAcessItemBehavior::OpenAirport() { Open(BuildingType::Airport); }
void BuildingFinderQuickAcessItemBehavior::OpenMansion() { Open(BuildingType::MayorMansion); }

// ---------------------------------------------------------------------------------- window

void BuildingFinderWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // A later call must not add a second listener, which would rebuild the list twice per change,
    // nor replace a filtered list with the full one.
    if (filled_) return;
    filled_ = true;
    if (searchBar != nullptr) searchBar->AddValueChangedListener([this](const std::string&) { Search(); });
    FillUserInterface("");
}

void BuildingFinderWindowBehavior::Search() {
    FillUserInterface(searchBar == nullptr ? std::string() : searchBar->GetText());
}

void BuildingFinderWindowBehavior::FillUserInterface(const std::string& text) {
    std::string search = text;
    // Text made up of spaces alone becomes empty here and therefore lists all buildings, as an
    // empty field does.
    search.erase(std::remove(search.begin(), search.end(), ' '), search.end());
    search = Lower(search);
    for (Node* row : itemsInScene) row->Destroy();
    // Cleared together with the nodes, before the early return, so that no pointer to a destroyed
    // row stays behind.
    itemsInScene.clear();
    if (content == nullptr) return;
    for (BuildingProperties* record : scene_.Hub().GetAllBuildingProperties()) {
        // The filter looks at the record's own name, not at the text the row shows, so the company
        // in brackets plays no part.
        if (!search.empty() && Lower(record->name).find(search) == std::string::npos) continue;
        // The index counts the rows added so far, not the records visited, so matches close up
        // without gaps and start again at "Row0".
        Node& row = AddRow(*content, itemsInScene.size(), scene_, *this);
        row.GetBehavior<BuildingFinderItemBehavior>()->FillUserInterface(BuildingFinderListName(scene_, *record),
                                                                        record->plotId);
        itemsInScene.push_back(&row);
    }
    const float listHeight = kBuildingFinderRowHeight * static_cast<float>(itemsInScene.size());
    SetSizeWithCurrentAnchors(*content, Axis::Vertical, listHeight);
    // With 12 rows the list is 720 high and the content 240 + 720 + 20 = 980. Both heights are set
    // before the window adapts its size.
    if (Node* windowContent = content->Parent()) windowContent->Ui().size.y = listTop + listHeight + kPadding;
    AdaptWindowSize();
}

Node& BuildBuildingFinderWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kBuildingFinderWindowName), texts.Translate("BuildingFinderTitle"));
    Node& content = skeleton.content;
    auto& window = skeleton.window.AddBehavior<BuildingFinderWindowBehavior>(CityOf(skeleton.scroll), environment);
    CityScene& scene = CityOf(window);

    InputField& search = AddWidget<InputField>(content, "searchBar", {});
    search.anchorMin = {0.0f, 1.0f};
    search.anchorMax = {1.0f, 1.0f};
    search.pivot = {0.5f, 1.0f};
    // Offsets count down from the content's top edge: the field spans -20 to -110, the shortcuts
    // -130 to -220, and the list starts at -240, which leaves 20 units between neighbours.
    SetOffsets(search.GetNode(), {kPadding, -kPadding - kSearchHeight}, {-kPadding, -kPadding});
    search.placeholder = texts.Translate("SearchPlaceholder");
    window.searchBar = &search;

    // The four shortcuts share the row below the search bar.
    Panel& shortcuts = AddWidget<Panel>(content, "QuickAccess", {});
    shortcuts.blocksInput = false;
    shortcuts.anchorMin = {0.0f, 1.0f};
    shortcuts.anchorMax = {1.0f, 1.0f};
    SetOffsets(shortcuts.GetNode(), {kPadding, -2 * kPadding - kSearchHeight - kShortcutHeight},
               {-kPadding, -2 * kPadding - kSearchHeight});
    // One behavior on the panel serves all the buttons; they differ in the member function they
    // call.
    auto& quick = shortcuts.GetNode().AddBehavior<BuildingFinderQuickAcessItemBehavior>(scene);
    struct Shortcut {
        const char* name;
        BuildingType kind;
        void (BuildingFinderQuickAcessItemBehavior::*open)();
    };
    const Shortcut all[] = {
        {"buttonClickerBuilding", BuildingType::ClickerBuilding, &BuildingFinderQuickAcessItemBehavior::OpenClickerBuilding},
        {"buttonStockExchange", BuildingType::StockExchange, &BuildingFinderQuickAcessItemBehavior::OpenStockExchange},
        {"buttonAirport", BuildingType::Airport, &BuildingFinderQuickAcessItemBehavior::OpenAirport},
        {"buttonMansion", BuildingType::MayorMansion, &BuildingFinderQuickAcessItemBehavior::OpenMansion}};
    // The count of 4 and the quarter widths below belong to the table above; another shortcut
    // needs all three changed.
    for (std::size_t i = 0; i < 4; ++i) {
        Button& button = AddTextButton(shortcuts.GetNode(), all[i].name, {},
                                       texts.Translate(BuildingTypeName(all[i].kind)));
        button.GetNode().AddTag("BuildingFinderQuickAccessItem");
        button.anchorMin = {0.25f * static_cast<float>(i), 0.0f};
        button.anchorMax = {0.25f * static_cast<float>(i + 1), 1.0f};
        SetOffsets(button.GetNode(), {4.0f, 0.0f}, {-4.0f, 0.0f});
        if (Text* caption = button.Caption()) {
            caption->wrap = true;
            caption->fontSize = 24.0f;
        }
        // Copied out of the table because the table is a local array that is gone by the time a
        // button is tapped.
        const auto open = all[i].open;
        button.AddListener([&quick, open] { (quick.*open)(); });
    }

    // Three gaps and the two bars: 3 × 20 + 90 + 90 = 240. The fill adds the list's height to this
    // value, so it must match where the list is placed.
    window.listTop = 3 * kPadding + kSearchHeight + kShortcutHeight;
    Panel& list = AddWidget<Panel>(content, "List", {});
    list.blocksInput = false;
    list.anchorMin = {0.0f, 1.0f};
    list.anchorMax = {1.0f, 1.0f};
    list.pivot = {0.5f, 1.0f};
    list.GetNode().Ui().position = {0.0f, -window.listTop};
    window.content = &list.GetNode();
    // The height for an empty list, 260; filling the window replaces it.
    content.Ui().size.y = window.listTop + kPadding;
    return skeleton.window;
}

}  // namespace bm::ui
