// The tabs of the company window: general, management, products, inventory and income.
#include "ui/company_views.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior.h"
#include "economy/building_properties.h"
#include "economy/building_type.h"
#include "economy/company_operations.h"
#include "economy/company_properties.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/company_windows.h"
#include "ui/layout.h"
#include "ui/name_edit.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"
#include "ui/window_rows.h"

#include <exception>

namespace bm::ui {

namespace {

// Searches the whole subtree by name and gives null when the node or the behavior is missing. The
// Build methods use the result untested only for buttons they have just created; the Fill methods
// test it.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

void SetText(const Node& root, std::string_view name, std::string text) {
    // A name that is not found is passed over silently, so a misspelt one shows up only as a text
    // that stays as it was.
    if (Text* found = Find<Text>(root, name)) found->SetText(std::move(text));
}

// A signed amount in its colour.
void ShowAmount(Text& text, const TextSource& texts, std::int64_t amount) {
    text.SetText(texts.FormatMoney(amount, true));
    // An amount of 0 takes the positive colour, because only amounts below 0 count as negative.
    text.color = Colors::ForAmount(amount);
}

}  // namespace

// ---- general ----------------------------------------------------------------------------------

void GeneralCompanySettingsViewBehavior::Build(Node& view, CompanyWindowBehavior& window) {
    const TextSource& texts = window.Env().Texts();
    RowCursor rows{view};
    // The name row is laid out by hand: the shown name and the input share one place, as do the
    // Rename and Okay buttons, so the row's top is kept for the four of them.
    const float top = rows.top;
    AddTopText(view, "textName", kRowPadding, top, 700.0f, kRowHeight, "", 34.0f).bold = true;
    AddTopButton(view, "buttonEditName", 740.0f, top + 5.0f, 240.0f, kRowHeight - 10.0f, texts.Translate("Rename"));
    InputField& input = AddWidget<InputField>(view, "changeName", {});
    PlaceFromTop(input, kRowPadding, top, 700.0f, kRowHeight);
    input.characterLimit = static_cast<std::int32_t>(kMaxCompanyNameLength);
    // The input and its Okay button start hidden, since they lie exactly over the name and the
    // Rename button. BeginNameEdit is given both pairs to switch between them.
    input.GetNode().SetActive(false);
    AddTopButton(view, "buttonConfirmNameEdit", 740.0f, top + 5.0f, 240.0f, kRowHeight - 10.0f, texts.Translate("Okay"))
        .GetNode()
        .SetActive(false);
    // The widgets above did not go through the cursor, so it is moved past their row by hand;
    // otherwise the next row would cover the name.
    rows.top += kRowHeight;
    rows.ValueRow("textCompanyValue", texts.Translate("CompanyValue"));
    rows.ValueRow("textTotalEmployees", texts.Translate("TotalEmployees"));
    rows.ValueRow("textFinancialBalance", texts.Translate("FinancialBalance"));
    rows.ValueRow("textLevel", texts.Translate("Level"));
    rows.ValueRow("textBuildingType", texts.Translate("BuildingType"));
    // The label stays empty here because its wording depends on the building type; Fill writes it
    // together with the value.
    rows.ValueRow("textCapacity", "");
    const float buttonsTop = rows.top + 10.0f;
    AddTopButton(view, "buttonUpgrade", kRowPadding, buttonsTop, 470.0f, kRowButtonHeight, texts.Translate("Upgrade"));
    AddTopButton(view, "buttonDemolish", 510.0f, buttonsTop, 470.0f, kRowButtonHeight, texts.Translate("Demolish"))
        .colors.normalColor = Colors::ColorNegative();
    // The buttons began 10 below the cursor, so adding their height and 20 leaves another 10 free
    // under them before the view is fitted.
    rows.top += kRowButtonHeight + 20.0f;
    rows.FitParent();

    auto& behavior = view.AddBehavior<GeneralCompanySettingsViewBehavior>(window);
    // A refused name is marked invalid; the mark goes as soon as the player types again.
    input.AddValueChangedListener([&input](const std::string&) { input.invalid = false; });
    // Submitting the input and tapping Okay end in the same method, so both ways follow the same
    // rules. The listeners hold references, so the behavior and the window must last as long as
    // these widgets.
    input.AddSubmitListener([&behavior] { behavior.ConfirmNameEdit(); });
    Find<Button>(view, "buttonEditName")->AddListener([&behavior] { behavior.EditName(); });
    Find<Button>(view, "buttonConfirmNameEdit")->AddListener([&behavior] { behavior.ConfirmNameEdit(); });
    Find<Button>(view, "buttonUpgrade")->AddListener([&window] { window.Upgrade(); });
    Find<Button>(view, "buttonDemolish")->AddListener([&window] { window.DemolishBuilding(); });
    behavior.Fill();
}

void GeneralCompanySettingsViewBehavior::Fill() {
    const Node& view = GetNode();
    const WindowEnvironment& environment = window_.Env();
    const TextSource& texts = environment.Texts();
    CityScene& city = WindowCity(environment, window_.plotId);
    // The building's facts are written before the company is looked up, so they appear even when
    // the company no longer exists.
    const BuildingProperties& home = WindowBuilding(environment, window_.plotId);
    SetText(view, "textLevel", texts.FormatNumber(home.level));
    SetText(view, "textBuildingType", texts.Translate(BuildingTypeName(home.buildingType)));
    // A warehouse is measured by what it stores and the other building types by how many people
    // they can employ, so label and value are always changed as a pair.
    if (home.buildingType == BuildingType::Warehouse) {
        SetText(view, "textCapacityLabel", texts.Translate("StorageCapacity"));
        SetText(view, "textCapacity", texts.FormatNumber(home.GetStorageCapacity()));
    } else {
        SetText(view, "textCapacityLabel", texts.Translate("EmployeeCapacity"));
        SetText(view, "textCapacity", texts.FormatNumber(home.GetMaxEmployees()));
    }
    if (Button* upgrade = Find<Button>(view, "buttonUpgrade")) {
        // A failure to work out the upgrade is logged and the button keeps its state; the rest of
        // the view is still filled.
        try {
            const UpgradeFacts facts = environment.GetUpgradeFacts(window_.plotId);
            // Only the maximum level switches the button off. When the next level does not fit the
            // plot, the button takes the disabled colour but can still be tapped, and the tap
            // reaches the window's Upgrade.
            upgrade->interactable = !facts.atMaximumLevel;
            if (!facts.nextLevelFitsPlot) upgrade->colors.normalColor = upgrade->colors.disabledColor;
        } catch (const std::exception& error) {
            city.GetLog().Warning(error.what());
        }
    }
    // Searched in the saved companies by id, because the pointer can be null for a company that is
    // gone, while the window's Company() hands back a reference.
    const CompanyProperties* company = city.Persistence().companyProperties.Find(home.companyId);
    if (company == nullptr) return;  // gone: the building can still be upgraded or demolished
    SetText(view, "textName", company->name);
    SetText(view, "textCompanyValue", texts.FormatMoney(company->GetCompanyValue(city), false));
    SetText(view, "textTotalEmployees", texts.FormatNumber(company->GetTotalEmployees(city)));
    if (Text* balance = Find<Text>(view, "textFinancialBalance")) {
        ShowAmount(*balance, texts, company->GetFinancialBalance(city));
    }
}

void GeneralCompanySettingsViewBehavior::EditName() {
    // A tap can still arrive while the window is closing, and no edit should begin then.
    if (window_.IsClosing()) return;
    const Node& view = GetNode();
    const CompanyProperties& company = window_.Company();
    // The edit starts from the stored name, not from the text on screen.
    BeginNameEdit({Find<Text>(view, "textName"), Find<Button>(view, "buttonEditName"),
                   Find<InputField>(view, "changeName"), Find<Button>(view, "buttonConfirmNameEdit")},
                  company.name);
}

void GeneralCompanySettingsViewBehavior::ConfirmNameEdit() {
    if (window_.IsClosing()) return;
    const Node& view = GetNode();
    const std::optional<std::string> name =
        ui::ConfirmNameEdit({Find<Text>(view, "textName"), Find<Button>(view, "buttonEditName"),
                             Find<InputField>(view, "changeName"), Find<Button>(view, "buttonConfirmNameEdit")});
    // No value means that there is no name to take over, so the company and the view stay as they
    // are.
    if (!name) return;
    RenameCompany(window_.Company(), *name);
    // Repaints from the record, so the view shows the name as it was stored.
    Fill();
}

// ---- management -------------------------------------------------------------------------------

void CompanyManagementViewBehavior::Build(Node& view, CompanyWindowBehavior& window) {
    const TextSource& texts = window.Env().Texts();
    RowCursor rows{view};
    // Added before the rows because the slider listeners below refer to it; Fill waits until the
    // rows exist.
    auto& behavior = view.AddBehavior<CompanyManagementViewBehavior>(window);
    rows.ValueRow("textEmployees", texts.Translate("Employees"));
    // This slider runs over a percentage, which EmployeePercent and SetEmployeesPercent convert
    // from and to the building's staff. The other three use the company's own 0 to 10 levels
    // directly.
    Slider& employees = rows.SliderRow("sliderEmployees", 0.0f, 100.0f, false);
    rows.ValueRow("textMarketingBudget", texts.Translate("MarketingBudget"));
    Slider& marketing = rows.SliderRow("sliderMarketingBudget", 0.0f, 10.0f, true);
    rows.ValueRow("textServiceQuality", texts.Translate("ServiceQuality"));
    Slider& quality = rows.SliderRow("sliderServiceQuality", 0.0f, 10.0f, true);
    rows.ValueRow("textPrice", texts.Translate("Price"));
    Slider& price = rows.SliderRow("sliderPrice", 0.0f, 10.0f, true);
    rows.ValueRow("textDemand", texts.Translate("Demand"));
    rows.ValueRow("textDemandMet", texts.Translate("DemandMet"));
    rows.FitParent();
    behavior.Fill();
    // The listeners are attached after the first Fill, so setting the sliders to the stored values
    // cannot be taken for a change by the player.
    employees.AddListener([&behavior](float value) { behavior.ChangeEmployees(value); });
    const auto bind = [&behavior, &window](Slider& slider, ServiceLevel level) {
        // The level is captured by value because the parameter of bind is gone by the time the
        // slider moves; behavior and window are references to objects that live on.
        slider.AddListener([&behavior, &window, level](float value) {
            if (window.IsClosing()) return;
            SetServiceLevel(window.Company(), level, value);
            behavior.ShowValues();
        });
    };
    bind(marketing, ServiceLevel::MarketingBudget);
    bind(quality, ServiceLevel::ServiceQuality);
    bind(price, ServiceLevel::Price);
    // The demand moves with every tick of the headquarters: the values follow once a second.
    view.GetScene().GetScheduler().Repeat(&view, 1.0, 1.0, [&behavior, &window] {
        if (window.IsClosing()) return;
        // An exception is caught and logged here, so it does not leave the timer's callback and a
        // later tick can try again.
        try {
            behavior.ShowValues();
        } catch (const std::exception& error) {
            window.GetScene().GetLog().Warning(error.what());
        }
    });
}

void CompanyManagementViewBehavior::Fill() {
    const Node& view = GetNode();
    const BuildingProperties& home = WindowBuilding(window_.Env(), window_.plotId);
    if (Slider* slider = Find<Slider>(view, "sliderEmployees")) slider->SetValue(EmployeePercent(home), false);
    const CompanyProperties& company = window_.Company();
    if (Slider* slider = Find<Slider>(view, "sliderMarketingBudget"))
        slider->SetValue(static_cast<float>(company.marketingBudget), false);
    if (Slider* slider = Find<Slider>(view, "sliderServiceQuality"))
        slider->SetValue(static_cast<float>(company.serviceQuality), false);
    if (Slider* slider = Find<Slider>(view, "sliderPrice")) slider->SetValue(static_cast<float>(company.price), false);
    // Fill sets the sliders and the texts, ShowValues the texts alone. The timer uses only the
    // latter, so it does not move a slider under the player's finger.
    ShowValues();
}

void CompanyManagementViewBehavior::ChangeEmployees(float percent) {
    if (window_.IsClosing()) return;
    SetEmployeesPercent(WindowBuilding(window_.Env(), window_.plotId), percent);
    // The texts are read back from the record, so the player sees the number of employees actually
    // stored and not the percentage asked for.
    ShowValues();
}

void CompanyManagementViewBehavior::ShowValues() {
    const Node& view = GetNode();
    const TextSource& texts = window_.Env().Texts();
    const BuildingProperties& home = WindowBuilding(window_.Env(), window_.plotId);
    const CompanyProperties& company = window_.Company();
    SetText(view, "textEmployees", texts.FormatAsFraction(home.employees, home.GetMaxEmployees()));
    SetText(view, "textMarketingBudget", texts.FormatAsFraction(company.marketingBudget, 10));
    SetText(view, "textServiceQuality", texts.FormatAsFraction(company.serviceQuality, 10));
    SetText(view, "textPrice", texts.FormatAsFraction(company.price, 10));
    SetText(view, "textDemand", texts.FormatDecimal(company.demand, 2));
    SetText(view, "textDemandMet", texts.FormatDecimal(home.GetCompanyDemandMet(), 2));
}

// ---- products ---------------------------------------------------------------------------------

void CompanyProductList::Build(Node& view, CompanyWindowBehavior& window) {
    const TextSource& texts = window.Env().Texts();
    RowCursor rows{view};
    rows.ButtonRow("buttonAdd", texts.Translate("AddProduct"));
    rows.TextRow("textNoProductTitle", texts.Translate("NoProductsTitle")).bold = true;
    rows.TextRow("textNoProductMessage", texts.Translate("NoProductsMessage"), 2 * kRowHeight);
    Panel& list = AddWidget<Panel>(view, "ProductList", {});
    list.blocksInput = false;
    // The list starts below the add button, in the space that the two no-product texts also use;
    // Fill shows those only while the list is empty. The height of 0 is a placeholder until Fill
    // knows the rows.
    PlaceFromTop(list, kRowPadding, kRowPadding + kRowButtonHeight + 20.0f, kRowWidth - 2 * kRowPadding, 0.0f);
    auto& behavior = view.AddBehavior<CompanyProductList>(window);
    Find<Button>(view, "buttonAdd")->AddListener([&window] { window.OpenAddProductWindow(); });
    behavior.Fill();
}

void CompanyProductList::Fill() {
    Node& view = GetNode();
    Node* list = view.FindChild("ProductList");
    if (list == nullptr) return;
    // The rows are built anew at each call, so the old ones must go first or they would remain
    // beneath the new ones.
    RemoveChildren(*list);
    const TextSource& texts = window_.Env().Texts();
    const CompanyProperties& company = window_.Company();
    const bool any = !company.products.empty();
    for (const char* name : {"textNoProductTitle", "textNoProductMessage"}) {
        if (Node* node = view.FindChild(name)) node->SetActive(!any);
    }
    float top = 0.0f;
    // Two text lines per product: name and sale price on the first, development level on the
    // second.
    constexpr float kItemHeight = 2 * kRowHeight;
    for (std::size_t i = 0; i < company.products.size(); ++i) {
        const Product& product = company.products[i];
        Button& row = AddListRow(*list, i, top, kItemHeight);
        row.GetNode().AddBehavior<CompanyProductItem>(product.productId);
        AddTopText(row.GetNode(), "textName", kRowPadding, 0.0f, 580.0f, kRowHeight, product.nameId).bold = true;
        AddTopText(row.GetNode(), "textSalePrice", 600.0f, 0.0f, 340.0f, kRowHeight,
                   texts.FormatMoneyWithDecimals(product.salePrice), 28.0f, TextAlignment::MiddleRight);
        AddTopText(row.GetNode(), "textLevel", kRowPadding, kRowHeight, 900.0f, kRowHeight,
                   FillPlaceholder(texts.Translate("ProductDevelopmentLevel"),
                                   texts.FormatNumber(product.developmentLevel), 0));
        // The id is copied and no reference to the product is kept, since the row can outlast a
        // change of the product list that moves or removes its elements.
        row.AddListener([window = &window_, id = product.productId] { window->OpenEditProductWindow(id); });
        top += kItemHeight + 10.0f;
    }
    list->Ui().size.y = top;
    // Positions below the parent's top edge are negative, so the sign is turned to get a distance
    // downwards.
    const float listTop = -list->Ui().position.y;
    // With products the view ends after the last row and its gap of 10. Without them it makes room
    // for the title of one row height and the message of two, hence the 3.
    const float bottom = any ? listTop + top : kRowPadding + kRowButtonHeight + 20.0f + 3 * kRowHeight;
    view.Ui().size.y = bottom + kRowPadding;
}

// ---- income -----------------------------------------------------------------------------------

void IncomeList::Build(Node& view, CompanyWindowBehavior& window) {
    auto& behavior = view.AddBehavior<IncomeList>(window);
    behavior.Fill();
}

void IncomeList::Fill() {
    Node& view = GetNode();
    RemoveChildren(view);
    // Holds one amount per row in the order shown, so it is emptied together with the rows.
    amounts_.clear();
    const WindowEnvironment& environment = window_.Env();
    const TextSource& texts = environment.Texts();
    CityScene& city = WindowCity(environment, window_.plotId);
    const BuildingProperties& home = WindowBuilding(environment, window_.plotId);
    const CompanyProperties& company = window_.Company();

    struct Line {
        std::string name;
        std::int64_t amount;
        // Empty for totals and cost lines; only a line with a plot id reacts to a tap.
        std::string plotId;
    };
    std::vector<Line> lines;
    if (home.buildingType == BuildingType::Warehouse) {
        std::int64_t sum = 0;
        for (const BuildingBehavior* building : company.GetBuildingBelongingToCompany(city)) {
            const BuildingProperties* record = &building->GetBuildingProperties();
            // Warehouses are left out of both the rows and the sum, so this building does not list
            // itself.
            if (record->buildingType == BuildingType::Warehouse) continue;
            const std::int64_t balance = record->GetFinancialBalance(city);
            sum += balance;
            lines.push_back({record->name, balance, record->plotId});
        }
        // The total comes last and is there even when the company has no other building, then as
        // 0. Balances of 300 and -120 give 180.
        lines.push_back({texts.Translate("CompanyIncome"), sum, ""});
    } else if (home.buildingType == BuildingType::CompanyHQ) {
        // Costs are turned negative as they are read, so the total is a plain sum and the costs
        // appear in the negative colour. Earnings of 500 with costs of 200, 100 and 50 give 500 -
        // 200 - 100 - 50 = 150.
        const std::int64_t earnings = home.GetServiceCompEarning(company);
        const std::int64_t serviceCosts = -home.GetServiceCompServiceCost(company);
        const std::int64_t salaries = -home.GetEmployeeWagePerHour();
        const std::int64_t marketing = -company.GetMarketingCostsPerHour(company.demand);
        lines.push_back({texts.Translate("IncomeViewEarnings"), earnings, ""});
        lines.push_back({texts.Translate("IncomeViewServiceCosts"), serviceCosts, ""});
        lines.push_back({texts.Translate("IncomeViewEmployeeSalary"), salaries, ""});
        lines.push_back({texts.Translate("IncomeViewMarketingBudget"), marketing, ""});
        lines.push_back({texts.Translate("IncomeViewTotal"), earnings + serviceCosts + salaries + marketing, ""});
    }
    // For a building that is neither a warehouse nor a headquarters there are no lines, and the
    // view shrinks to its padding above and below.
    float top = kRowPadding;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Button& row = AddListRow(view, i, top, kRowHeight);
        // Places the row again with padding at both sides, replacing the place that AddListRow
        // gave it.
        PlaceFromTop(row, kRowPadding, top, kRowWidth - 2 * kRowPadding, kRowHeight);
        row.GetNode().AddBehavior<IncomeItemBehavior>(lines[i].plotId);
        AddTopText(row.GetNode(), "textName", kRowPadding, 0.0f, 560.0f, kRowHeight, lines[i].name).bold =
            i + 1 == lines.size();
        Text& amount = AddTopText(row.GetNode(), "textAmount", 600.0f, 0.0f, 340.0f, kRowHeight, "", 28.0f,
                                  TextAlignment::MiddleRight);
        ShowAmount(amount, texts, lines[i].amount);
        amounts_.push_back(lines[i].amount);
        if (!lines[i].plotId.empty()) {
            // The plot id is copied because the lines vanish when Fill returns. The environment is
            // held by reference and must outlive the row.
            row.AddListener([&environment, plotId = lines[i].plotId] {
                environment.SetCameraLocked(false);
                environment.Game().OpenDefaultWindow(plotId, true);
            });
        }
        top += kRowHeight + 6.0f;
    }
    // The last row leaves its gap of 6 in top, so the space below the list is that gap plus the
    // padding.
    view.Ui().size.y = top + kRowPadding;
}

// ---- inventory --------------------------------------------------------------------------------

void InventoryViewBehavior::Build(Node& view, CompanyWindowBehavior& window) {
    auto& behavior = view.AddBehavior<InventoryViewBehavior>(window);
    behavior.Fill();
}

void InventoryViewBehavior::Fill() {
    // Nothing is removed first, unlike in the product and income lists, so this is meant for a
    // view still empty: a second call would add another list over the first. Build calls it once.
    Node& view = GetNode();
    const WindowEnvironment& environment = window_.Env();
    const TextSource& texts = environment.Texts();
    CityScene& city = WindowCity(environment, window_.plotId);
    const BuildingProperties& home = WindowBuilding(environment, window_.plotId);
    const CompanyProperties& company = window_.Company();
    // Created without a size, since its height is known only after the rows; PlaceFromTop sets it
    // below.
    Panel& list = AddWidget<Panel>(view, "InventoryList", {});
    list.blocksInput = false;
    list.GetNode().AddBehavior<InventoryList>();
    float top = 0.0f;
    for (std::size_t i = 0; i < company.products.size(); ++i) {
        const Product& product = company.products[i];
        // The rows are plain panels and not buttons, so a tap on a product does nothing here.
        Panel& row = Themed(AddWidget<Panel>(list.GetNode(), "Row" + std::to_string(i), {}), StyleSlot::ButtonBackground);
        PlaceFromTop(row, 0.0f, top, kRowWidth - 2 * kRowPadding, kRowHeight);
        row.GetNode().AddBehavior<InventoryItemBehavior>(product.productId);
        AddTopText(row.GetNode(), "textName", kRowPadding, 0.0f, 560.0f, kRowHeight, product.nameId);
        AddTopText(row.GetNode(), "textStock", 600.0f, 0.0f, 340.0f, kRowHeight, texts.FormatNumber(product.stock),
                   28.0f, TextAlignment::MiddleRight);
        top += kRowHeight + 6.0f;
    }
    // Three products give a height of 3 x (kRowHeight + 6); an empty list has height 0, and the
    // storage line moves up to follow it.
    PlaceFromTop(list, kRowPadding, kRowPadding, kRowWidth - 2 * kRowPadding, top);
    std::string left = texts.Translate("StorageLeft");
    // When the free space cannot be worked out, the failure is logged and the line keeps its label
    // without a number.
    try {
        left += texts.FormatNumber(home.GetInventorySpaceLeft(city));
    } catch (const std::exception& error) {
        city.GetLog().Warning(error.what());
    }
    AddTopText(view, "textStorageLeft", kRowPadding, kRowPadding + top + 10.0f, kRowWidth - 2 * kRowPadding, kRowHeight,
               std::move(left))
        .bold = true;
    // Adds up the layout from top to bottom: padding, list, gap of 10, storage line, padding. It
    // must change along with the positions used above.
    view.Ui().size.y = kRowPadding + top + 10.0f + kRowHeight + kRowPadding;
}

}  // namespace bm::ui
