/*
 * Builds the city's window and runs it: it shows the city's name and key figures, lets the player
 * rename the city and leads on to three other windows. BuildCityWindow creates the widgets under
 * fixed names and attaches the behaviour, whose Start finds them by those same names, so a name
 * must be changed in both places. Values flow from the persistence owner into the texts in
 * FillUserInterface; a rename flows back into the city record and then fills the window again.
 */
#include "ui/city_window.h"

#include "cityview/city_scene.h"
#include "economy/math_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <string>
#include <vector>

namespace bm::ui {

namespace {

constexpr float kRowHeight = 70.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 90.0f;

// Yields null both when no node has the name and when the node lacks the wanted behaviour, which
// is why callers test the result before using it.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

}  // namespace

// Mixes two sources: the text and the input come from fields that Start assigns, while the buttons
// are searched anew on each call. Start therefore sets those fields before it calls this.
NameEditWidgets CityWindowBehavior::CityNameWidgets() const {
    const Node& window = GetNode();
    return {textCityName, Find<Button>(window, "buttonEditCityName"), inputFieldEditName,
            Find<Button>(window, "buttonConfirmCityName")};
}

void CityWindowBehavior::Start() {
    const Node& window = GetNode();
    textCityName = Find<Text>(window, "textCityName");
    inputFieldEditName = Find<InputField>(window, "inputFieldEditName");
    textInhabitants = Find<Text>(window, "textInhabitants");
    textBuildings = Find<Text>(window, "textBuildings");
    textFoundingDate = Find<Text>(window, "textFoundingDate");
    const NameEditWidgets widgets = CityNameWidgets();
    if (widgets.buttonEditName != nullptr) widgets.buttonEditName->AddListener([this] { EditName(); });
    if (widgets.buttonConfirmNameEdit != nullptr) {
        widgets.buttonConfirmNameEdit->AddListener([this] { ConfirmNameEdit(); });
        // The confirm button and the input field begin hidden because they occupy the same places
        // as the rename button and the name text.
        widgets.buttonConfirmNameEdit->GetNode().SetActive(false);
    }
    if (inputFieldEditName != nullptr) {
        PrepareNameInput(*inputFieldEditName);
        inputFieldEditName->GetNode().SetActive(false);
    }
    if (auto* balance = Find<Button>(window, "buttonFinancialBalance")) {
        balance->AddListener([this] { OpenFinancialBalanceWindow(); });
    }
    if (auto* ceo = Find<Button>(window, "buttonManageCeo")) ceo->AddListener([this] { OpenManageCeoWindow(); });
    if (auto* statistics = Find<Button>(window, "buttonStatistics")) {
        statistics->AddListener([this] { OpenStatisticsWindow(); });
    }
    // Runs last, so the base class starts with the widgets found and the listeners attached.
    BuildingWindowBehavior::Start();
}

void CityWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    const TextSource& texts = Environment().Texts();
    // May be empty. The name and the founding date then stay blank, while inhabitants and
    // buildings are still counted from the scene.
    const std::optional<CityProperties>& city = scene_.Persistence().cityProperties;
    if (textCityName != nullptr) textCityName->SetText(city ? city->name : std::string());
    if (textInhabitants != nullptr) textInhabitants->SetText(texts.FormatNumber(CityProperties::GetInhabitants(scene_)));
    if (textBuildings != nullptr) {
        textBuildings->SetText(
            texts.FormatNumber(static_cast<std::int64_t>(CityProperties::GetBuildingCount(scene_))));
    }
    if (textFoundingDate != nullptr) {
        std::string date;
        if (city) {
            // The founding moment's calendar day in UTC, written the culture's short way.
            if (const auto* math = scene_.GetServices().Find<MathUtils>()) {
                date = math->FormatShortDate(city->GetFoundingDate());
            } else {
                // Without the formatting service the stored number is shown as it is.
                date = std::to_string(city->foundingDate);
            }
        }
        textFoundingDate->SetText(date);
    }
    // Comes after all texts are set, so that sizing works with the final strings.
    AdaptAutoSizeElements();
}

// Editing starts from the stored name, not from the displayed text, and from an empty string when
// there is no city.
void CityWindowBehavior::EditName() {
    const std::optional<CityProperties>& city = scene_.Persistence().cityProperties;
    BeginNameEdit(CityNameWidgets(), city ? city->name : std::string());
}

// Returns false, leaving record and texts alone, when the edit yields no name. True means that a
// name was accepted, even if there is no city record to hold it.
bool CityWindowBehavior::ConfirmNameEdit() {
    // The ui:: prefix selects the free function; without it the name would resolve to this member.
    const std::optional<std::string> name = ui::ConfirmNameEdit(CityNameWidgets());
    if (!name) return false;
    if (scene_.Persistence().cityProperties) scene_.Persistence().cityProperties->name = *name;
    FillUserInterface();
    return true;
}

void CityWindowBehavior::OpenFinancialBalanceWindow() {
    Environment().Windows().OpenFinancialBalanceWindow(true);
}

void CityWindowBehavior::OpenStatisticsWindow() {
    Environment().Windows().OpenStatisticsWindow(true);
}

void CityWindowBehavior::OpenManageCeoWindow() {
    Environment().Windows().OpenHireCeoWindow(true);
}

Node& BuildCityWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kCityWindowName), texts.Translate("CityWindowTitle"));
    Node& content = skeleton.content;
    // Four rows, two lines of buttons and five paddings: 280 + 180 + 100 = 560. The fifth padding
    // is needed because the gap between the rows and the first buttons is two paddings wide.
    const float height = 4 * kRowHeight + 2 * kButtonHeight + 5 * kPadding;
    content.Ui().size.y = height;
    // Turns a distance from the top into the y of the lower edge, since these positions count
    // upwards from the bottom. The name row, 20 from the top and 70 high, gets 560 - 20 - 70 =
    // 470.
    const auto rowBottom = [height](float top, float rowHeight) { return height - top - rowHeight; };

    const float nameY = rowBottom(kPadding, kRowHeight);
    AddText(content, "textCityName", {kPadding, nameY, 700.0f, kRowHeight}, "", 40.0f).bold = true;
    AddWidget<InputField>(content, "inputFieldEditName", {kPadding, nameY, 700.0f, kRowHeight});
    AddTextButton(content, "buttonEditCityName", {740.0f, nameY + 5.0f, 280.0f, kRowHeight - 10.0f},
                  texts.Translate("Rename"));
    AddTextButton(content, "buttonConfirmCityName", {740.0f, nameY + 5.0f, 280.0f, kRowHeight - 10.0f},
                  texts.Translate("Okay"));

    std::vector<Text*> labels;
    // The label takes the value's name plus "Label", and its child "Value" is renamed to the plain
    // name that Start searches for, such as "textInhabitants". Without the renaming the figure
    // would never be filled in. Here top is passed on unconverted, unlike the positions that go
    // through rowBottom.
    const auto valueRow = [&](float top, std::string_view key, std::string valueName) {
        Text& row = AddAutoSizeLabel(content, valueName + "Label", top, kRowHeight, texts.Translate(key), "");
        if (Node* value = row.GetNode().FindChild("Value")) value->SetName(std::move(valueName));
        labels.push_back(&row);
    };
    valueRow(kPadding + kRowHeight, "Inhabitants", "textInhabitants");
    valueRow(kPadding + 2 * kRowHeight, "Buildings", "textBuildings");
    valueRow(kPadding + 3 * kRowHeight, "FoundingDate", "textFoundingDate");

    // The rows end at 300 and the buttons begin at 340, so their y is 560 - 340 - 90 = 130. The
    // statistics button below them ends up at y 20, one padding above the bottom edge.
    const float buttonsY = rowBottom(3 * kPadding + 4 * kRowHeight, kButtonHeight);
    AddTextButton(content, "buttonFinancialBalance", {kPadding, buttonsY, 490.0f, kButtonHeight},
                  texts.Translate("OpenFinancialBalance"));
    AddTextButton(content, "buttonManageCeo", {530.0f, buttonsY, 490.0f, kButtonHeight},
                  texts.Translate("OpenManageCeo"));
    AddTextButton(content, "buttonStatistics",
                  {kPadding, rowBottom(4 * kPadding + 4 * kRowHeight + kButtonHeight, kButtonHeight), 1000.0f, kButtonHeight},
                  texts.Translate("OpenStatistics"));
    auto& window = skeleton.window.AddBehavior<CityWindowBehavior>(CityOf(skeleton.scroll), environment);
    // The value rows are handed over for automatic sizing; the name text is not among them.
    window.autoSizeElements = std::move(labels);
    return skeleton.window;
}

}  // namespace bm::ui
