// The factory and shop windows, the company and product choices of factories, shops and
// research departments, and the research department's window.
#include "ui/building_detail_windows.h"

#include "ui/income_tooltip.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/building_type.h"
#include "economy/company_operations.h"
#include "economy/company_properties.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"
#include "ui/window_rows.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bm::ui {

namespace {

// Gives null for an unknown name as well as for a node without the behaviour. Show accepts that
// null, so text lookups can be passed to it unchecked.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// Recognises the exceptions that LogUnexpected leaves out of the log. It goes by the message text
// alone, so the wording at the throwing side matters.
bool MentionsBuildingProperties(const std::exception& error) {
    return std::string_view(error.what()).find("BuildingProperties") != std::string_view::npos;
}

void LogUnexpected(Scene& scene, const std::exception& error) {
    if (!MentionsBuildingProperties(error)) scene.GetLog().Error(error);
}

// Sets the text only when it differs, so an unchanged refill neither allocates nor makes the
// presenter shape the glyphs again.
void Show(Text* text, std::string_view value) {
    // A null text is ignored, which spares callers a check for widgets that a window doesn't have.
    if (text != nullptr && text->GetText() != value) text->SetText(std::string(value));
}

// Opens the next window once the closing one is gone (until then it still counts as open).
void WhenGone(const WindowEnvironment& environment, const std::shared_ptr<const bool>& closing,
              std::function<void()> action) {
    // The manager is captured by reference and the action is moved into the callback. The callback
    // runs after the window has gone, so actions passed in must hold copies of what they need and
    // not the window's this.
    WindowManager& windows = environment.Windows();
    windows.RunWhenGone({closing}, [&windows, action = std::move(action)] {
        // The action runs later, outside the caller's try block, so its exceptions are caught and
        // logged here. Unlike LogUnexpected, this leaves none of them out.
        try {
            action();
        } catch (const std::exception& error) {
            windows.GetScene().GetLog().Error(error);
        }
    });
}

// The height the content gains when a problem is shown. The panel is one padding shorter than
// this, and inside it the title takes one row and the message one and a half.
constexpr float kProblemHeight = 3 * kRowHeight;

// One row of a choice list at `top` (which moves below it): a button with the item's behaviour
// and name that calls choose when pressed.
template <class Item>
Button& AddChoiceRow(Node& list, std::size_t index, float& top, std::int32_t id, float nameWidth,
                     const std::string& name, std::function<void()> choose) {
    Button& row = AddListRow(list, index, top, kRowHeight);
    row.GetNode().AddBehavior<Item>(id);
    AddTopText(row.GetNode(), "textName", kRowPadding, 0.0f, nameWidth, kRowHeight, name);
    row.AddListener(std::move(choose));
    // Moves past the row and a gap of 6. After three rows top stands at 3 * (kRowHeight + 6), the
    // value that FitChoiceList later receives as bottom.
    top += kRowHeight + 6.0f;
    return row;
}

// Makes a choice list and the content around it as tall as its rows, which end at `bottom`.
void FitChoiceList(Node& list, float bottom) {
    list.Ui().size.y = bottom;
    // The list's y is negative below the content's top, so negating it gives the space taken by
    // whatever stands above the list.
    if (Node* content = list.Parent()) content->Ui().size.y = -list.Ui().position.y + bottom + kRowPadding;
}

}  // namespace

// ---- problem panel ----------------------------------------------------------------------------

bool ProblemViewBehavior::Fill(const BuildingProperties& record) {
    // Shows or hides the panel according to the record and tells the caller which it was, so that
    // the window can add or drop the panel's height.
    Node& panel = GetNode();
    if (!record.currentProblem) {
        panel.SetActive(false);
        return false;
    }
    panel.SetActive(true);
    Show(Find<Text>(panel, "textProblemTitle"), record.currentProblem->problemTitle);
    Show(Find<Text>(panel, "textProblemMessage"), record.currentProblem->problemDescription);
    return true;
}

// ---- factory and shop -------------------------------------------------------------------------

Text* StaffedBuildingWindowBehavior::Widget(std::string_view name) const {
    return Find<Text>(GetNode(), name);
}

// Connects the controls on the first fill only. FillUserInterface runs again on later refreshes,
// and without the flag each of them would add another set of listeners, so that one press would
// act several times.
void StaffedBuildingWindowBehavior::Bind() {
    if (bound_) return;
    bound_ = true;
    // A slider that has been assigned already is kept; the lookup by name is only the fallback.
    if (sliderEmployees == nullptr) sliderEmployees = Find<Slider>(GetNode(), "sliderEmployees");
    if (sliderEmployees != nullptr) sliderEmployees->AddListener([this](float) { ChangeEmployees(); });
    // A factory has the first of these buttons and a shop the second. Both lead to the company
    // selection, because a factory's product is chosen after its company.
    for (const char* name : {"buttonChangeProduct", "buttonChangeCompany"}) {
        if (Button* button = Find<Button>(GetNode(), name)) button->AddListener([this] { OpenCompanySelection(); });
    }
}

void StaffedBuildingWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // Done before the record is looked up, so the controls are connected even if that lookup
    // throws.
    Bind();
    try {
        const BuildingProperties& record = WindowBuilding(Environment(), plotId);
        const TextSource& texts = Environment().Texts();
        Show(textName, record.name);
        Show(Widget("textLevel"), texts.FormatNumber(record.level));
        // FillFacts and FillCounter are where factory and shop differ. Facts are written only on a
        // full fill, while the counter is also written each time the employee slider changes.
        FillFacts(record);
        bool problem = false;
        if (auto* view = GetNode().GetBehaviorInDescendants<ProblemViewBehavior>()) problem = view->Fill(record);
        if (Node* content = GetNode().FindDescendant("Content")) {
            // Set from the two stored heights and not added to the present size, so repeated fills
            // don't let the content grow and a solved problem shrinks it again.
            content->Ui().size.y = contentWithoutProblem + (problem ? problemHeight : 0.0f);
        }
        FillCounter(record);
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
}

void StaffedBuildingWindowBehavior::OnFirstFrame() {
    try {
        FillUserInterface();
        if (sliderEmployees != nullptr) {
            // The slider takes its position from the record here and not in FillUserInterface, so
            // that a refill doesn't move it while the user is dragging it.
            sliderEmployees->SetValue(EmployeePercent(WindowBuilding(Environment(), plotId)), false);
        }
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
}

void StaffedBuildingWindowBehavior::ChangeEmployees() {
    if (IsClosing() || sliderEmployees == nullptr) return;
    BuildingProperties& record = WindowBuilding(Environment(), plotId);
    // The slider runs from 0 to 100 and its value is passed on as a percentage. The record must be
    // changed first: the balance, the tooltip and the counter below are then worked out with the
    // new staff.
    SetEmployeesPercent(record, sliderEmployees->Value());
    if (textFinancialBalance != nullptr) {
        const std::int64_t balance = record.GetFinancialBalance(WindowCity(Environment(), plotId));
        textFinancialBalance->SetText(Environment().Texts().FormatMoney(balance, true));
        ShowIncomeTooltip(*textFinancialBalance, Environment(), plotId);
    }
    FillCounter(record);
}

void StaffedBuildingWindowBehavior::OpenCompanySelection() {
    if (IsClosing()) return;
    // The selection can't be opened straight away because a closing window still counts as open.
    // The request waits for this window's token, and plotId is copied because the window no longer
    // exists when the request runs.
    CloseWindow();
    WhenGone(Environment(), Handle().Token(),
             [&windows = Environment().Windows(), plotId = plotId] { windows.OpenSelectCompanyWindow(plotId, false); });
}

void FactoryWindowBehavior::FillFacts(const BuildingProperties& record) {
    const TextSource& texts = Environment().Texts();
    std::string product = texts.Translate("NoProduct");
    // A product id of 0 means that the factory makes nothing, and the "NoProduct" text stays. It
    // also stays if the company can't be found or doesn't have that product.
    if (record.productId != 0) {
        const CompanyProperties* company =
            WindowCity(Environment(), plotId).Persistence().companyProperties.Find(record.companyId);
        // A product deleted meanwhile, or one of another company, is no product of this factory.
        if (const Product* made = company == nullptr ? nullptr : company->FindProduct(record.productId)) {
            product = made->nameId;
        }
    }
    Show(Widget("textProduct"), product);
}

// The part of the window that depends on the staff, kept apart so that a slider move needs no full
// refill. With 12 employees the hourly figure is 1200.
void FactoryWindowBehavior::FillCounter(const BuildingProperties& record) {
    const TextSource& texts = Environment().Texts();
    Show(Widget("textEmployees"), texts.FormatNumber(record.employees));
    // Employees × 100 whether or not there is a product.
    Show(Widget("textProducedPerHour"), texts.FormatNumber(record.employees * 100));
}

// A shop has no rows between its level and its employees, as the empty list in BuildShopWindow
// shows, so there is nothing to fill.
void ShopWindowBehavior::FillFacts(const BuildingProperties& /*record*/) {}

// Both figures are read from the record, so SetEmployeesPercent has to have run before this when
// the slider moves.
void ShopWindowBehavior::FillCounter(const BuildingProperties& record) {
    const TextSource& texts = Environment().Texts();
    Show(Widget("textEmployees"), texts.FormatNumber(record.employees));
    Show(Widget("textMaxEarnings"), texts.FormatMoney(record.GetMaxEarningsWithEmployees(), false));
}

// ---- company selection ------------------------------------------------------------------------

void SelectCompanyWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    Node* list = GetNode().FindDescendant("CompanyList");
    if (list == nullptr) return;
    // The rows are built anew on each fill; without this they would pile up on those of the fill
    // before.
    RemoveChildren(*list);
    // Declared outside the try block so that a failed lookup leaves it empty. The window then
    // shows its "textEmpty" message and a list without rows.
    std::vector<CompanyProperties*> companies;
    try {
        companies = WindowCity(Environment(), plotId).Persistence().GetAllProductionCompanyProperties();
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
    if (Node* empty = GetNode().FindDescendant("textEmpty")) empty->SetActive(companies.empty());
    float top = 0.0f;
    for (std::size_t i = 0; i < companies.size(); ++i) {
        // The listener keeps the company's id and not the pointer, because the company may be gone
        // by the time the row is tapped. ChooseCompany checks for that.
        AddChoiceRow<SelectCompanyItem>(*list, i, top, companies[i]->id, 900.0f, companies[i]->name,
                                        [this, id = companies[i]->id] { ChooseCompany(id); });
    }
    FitChoiceList(*list, top);
}

void SelectCompanyWindowBehavior::ChooseCompany(std::int32_t companyId) {
    if (chosen_ || IsClosing()) return;
    CityScene& city = WindowCity(Environment(), plotId);
    BuildingProperties& record = WindowBuilding(Environment(), plotId);
    // Checked before chosen_ is set, so a tap on a company that has been removed changes nothing
    // and the user can still pick another one.
    if (!city.Persistence().CompanyExists(companyId)) return;
    chosen_ = true;
    AttachToCompany(city, record, companyId);
    // Read now and handed on as a plain value, so the delayed action doesn't need the record.
    const bool shop = record.buildingType == BuildingType::Commercial;
    CloseWindow();
    // A shop is done once it has a company and goes back to its default window. Other buildings
    // continue with the product selection, which lists the products of the company just attached.
    WhenGone(Environment(), Handle().Token(),
             [&windows = Environment().Windows(), &game = Environment().Game(), plotId = plotId, shop] {
                 if (shop) {
                     game.OpenDefaultWindow(plotId, false);
                 } else {
                     windows.OpenChangeProductWindow(plotId, false);
                 }
             });
}

// ---- product selection ------------------------------------------------------------------------

void ChangeProductWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    Node* list = GetNode().FindDescendant("ProductList");
    if (list == nullptr) return;
    RemoveChildren(*list);
    const TextSource& texts = Environment().Texts();
    bool hasProducts = false;
    float top = 0.0f;
    try {
        CityScene& city = WindowCity(Environment(), plotId);
        const BuildingProperties& record = WindowBuilding(Environment(), plotId);
        const CompanyProperties* company = city.Persistence().companyProperties.Find(record.companyId);
        const bool research = record.buildingType == BuildingType::ResearchDepartment;
        if (company != nullptr) {
            // Stays false if the building has no company, so that case shows the same two messages
            // as a company without products.
            hasProducts = !company->products.empty();
            std::size_t index = 0;
            for (const Product& product : company->products) {
                // A research department is offered only what can still be developed. The row index
                // advances only for rows that are added: if the second of three products is left
                // out, the third gets index 1 and the numbering has no gap.
                if (research && !product.Upgradable(city)) continue;
                Button& row = AddChoiceRow<ChangeProductItem>(*list, index++, top, product.productId, 560.0f,
                                                              product.nameId,
                                                              [this, id = product.productId] { ChooseProduct(id); });
                // Starts at 600, to the right of the name's 560 wide column, and is aligned to the
                // right so that the costs line up.
                AddTopText(row.GetNode(), "textProductionCost", 600.0f, 0.0f, 340.0f, kRowHeight,
                           texts.FormatMoneyWithDecimals(product.productionCost), 28.0f, TextAlignment::MiddleRight);
            }
        }
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
    for (const char* name : {"textNoProductTitle", "textNoProductMessage"}) {
        if (Node* node = GetNode().FindDescendant(name)) node->SetActive(!hasProducts);
    }
    FitChoiceList(*list, top);
}

void ChangeProductWindowBehavior::ChooseProduct(std::int32_t productId) {
    // Once a product has been chosen, further taps have no effect, neither before the window
    // starts to close nor while it does.
    if (chosen_ || IsClosing()) return;
    chosen_ = true;
    AttachToProduct(WindowCity(Environment(), plotId), WindowBuilding(Environment(), plotId), productId);
    CloseWindow();
    WhenGone(Environment(), Handle().Token(),
             [&game = Environment().Game(), plotId = plotId] { game.OpenDefaultWindow(plotId, false); });
}

// ---- research department ----------------------------------------------------------------------

void ResearchDepartmentWindowBehavior::Start() {
    BuildingWindowBehavior::Start();
    if (Button* change = Find<Button>(GetNode(), "buttonChangeProduct"))
        change->AddListener([this] { ChangeProduct(); });
    // Keeps the remaining time current while the window is open. Refresh compares before it
    // writes, so a tick without a change leaves the texts alone.
    GetScene().GetScheduler().Repeat(&GetNode(), 1.0, 1.0, [this] { Refresh(); });
}

void ResearchDepartmentWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // Drops the snapshot of the last fill, so that Refresh compares with default values and not
    // with what was shown before.
    shown_ = {};
    Refresh();
}

// Does more than display: it also starts the research if a product is set and none is running. It
// is called by every fill and by the repeating timer, so it has to cope with a missing company or
// product at any time.
void ResearchDepartmentWindowBehavior::Refresh() {
    try {
        CityScene& city = WindowCity(Environment(), plotId);
        BuildingProperties& record = WindowBuilding(Environment(), plotId);
        const CompanyProperties* company = city.Persistence().companyProperties.Find(record.companyId);
        const Product* product = company == nullptr ? nullptr : company->FindProduct(record.productId);
        // Comes before the snapshot is taken, so the remaining time compared and shown below is
        // the one after the start.
        if (product != nullptr && !record.ProductDevelopmentRunning()) StartProductResearch(city, record);
        // The values that decide whether the texts need writing. A figure added to the window has
        // to be added here too, or a change in it alone would go unnoticed.
        const Shown now{record.level, record.companyId, product == nullptr ? 0 : product->productId,
                        product == nullptr ? 0 : product->developmentLevel, record.productResearchTimeRemaining};
        Text* productName = Find<Text>(GetNode(), "textProductName");
        // The snapshot holds no names, so they are compared with the texts on screen; that is how
        // a renamed building or product is noticed. Without a product its name isn't compared, as
        // the line then shows a fixed text.
        const bool namesShown =
            (textName == nullptr || textName->GetText() == record.name) &&
            (productName == nullptr || product == nullptr || productName->GetText() == product->nameId);
        if (now == shown_ && namesShown) return;
        shown_ = now;
        const TextSource& texts = Environment().Texts();
        Show(textName, record.name);
        Show(Find<Text>(GetNode(), "textLevel"), texts.FormatNumber(record.level));
        Text* levels = Find<Text>(GetNode(), "textDevelopmentLevel");
        Text* remaining = Find<Text>(GetNode(), "textTimeRemaining");
        // Reached without a company as well as with a product id that the company doesn't have.
        // The level and time are cleared so that nothing of an earlier product remains.
        if (product == nullptr) {
            Show(productName, texts.Translate("ResearchDepartmentEmpty"));
            Show(levels, "");
            Show(remaining, "");
            return;
        }
        Show(productName, product->nameId);
        // Shows the step being worked on: a product at level 3 reads "3→4".
        Show(levels,
             texts.FormatNumber(product->developmentLevel) + "→" + texts.FormatNumber(product->developmentLevel + 1));
        Show(remaining, texts.ConvertSecondsToTime(record.productResearchTimeRemaining, true, 4));
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
}

void ResearchDepartmentWindowBehavior::ChangeProduct() {
    if (leaving_ || IsClosing()) return;
    // Set before closing, so a second press can't ask for the company selection twice.
    leaving_ = true;
    CloseWindow();
    WhenGone(Environment(), Handle().Token(),
             [&windows = Environment().Windows(), plotId = plotId] { windows.OpenSelectCompanyWindow(plotId, false); });
}

// ---- templates --------------------------------------------------------------------------------

namespace {

// Carries the window under construction from StartStaffedWindow through the rows in the middle to
// FinishStaffedWindow. The cursor remembers where the next row goes.
struct StaffedLayout {
    WindowSkeleton skeleton;
    RowCursor rows;
};

// Builds the part that factory and shop share at the top: the name with its editing controls, and
// the level. The caller continues with the returned cursor.
StaffedLayout StartStaffedWindow(Node& container, const WindowEnvironment& environment, std::string_view name,
                                 const std::string& title) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(name), title);
    RowCursor rows{skeleton.content};
    const float top = rows.top;
    AddTopText(skeleton.content, "textName", kRowPadding, top, 700.0f, kRowHeight, "", 34.0f).bold = true;
    AddTopButton(skeleton.content, "buttonEditName", 740.0f, top + 5.0f, 240.0f, kRowHeight - 10.0f,
                 texts.Translate("Rename"));
    // The input field takes the same place as the name, and the confirm button below takes that of
    // the edit button. Both start inactive, so at first only the name and its edit button are
    // seen.
    InputField& input = AddWidget<InputField>(skeleton.content, "changeName", {});
    PlaceFromTop(input, kRowPadding, top, 700.0f, kRowHeight);
    input.GetNode().SetActive(false);
    AddTopButton(skeleton.content, "buttonConfirmNameEdit", 740.0f, top + 5.0f, 240.0f, kRowHeight - 10.0f,
                 texts.Translate("Okay"))
        .GetNode()
        .SetActive(false);
    // The four widgets above were placed by hand on one line, so the cursor has to be moved past
    // them here.
    rows.top += kRowHeight;
    rows.ValueRow("textLevel", texts.Translate("Level"));
    return {skeleton, rows};
}

// Adds the upgrade and demolish buttons and the hidden problem panel, then gives the behaviour the
// heights it needs to make room for that panel. It must come after the last row, since everything
// is placed from the cursor's position.
void FinishStaffedWindow(StaffedLayout& layout, StaffedBuildingWindowBehavior& window, const TextSource& texts) {
    RowCursor& rows = layout.rows;
    Node& content = layout.skeleton.content;
    const float buttonsTop = rows.top + 10.0f;
    AddTopButton(content, "buttonUpgrade", kRowPadding, buttonsTop, 470.0f, kRowButtonHeight,
                 texts.Translate("Upgrade"));
    AddTopButton(content, "buttonDemolish", 510.0f, buttonsTop, 470.0f, kRowButtonHeight, texts.Translate("Demolish"))
        .colors.normalColor = Colors::ColorNegative();
    // The buttons start 10 below the cursor, so adding 20 to their height leaves another 10 free
    // beneath them.
    rows.top += kRowButtonHeight + 20.0f;
    Panel& problem = AddWidget<Panel>(content, "ProblemView", {}, Colors::ColorNegative().WithAlpha(0.15f));
    PlaceFromTop(problem, kRowPadding, rows.top, kRowWidth - 2 * kRowPadding, kProblemHeight - kRowPadding);
    problem.GetNode().AddBehavior<ProblemViewBehavior>();
    AddTopText(problem.GetNode(), "textProblemTitle", kRowPadding, 0.0f, 900.0f, kRowHeight, "").bold = true;
    AddTopText(problem.GetNode(), "textProblemMessage", kRowPadding, kRowHeight, 900.0f, kRowHeight * 1.5f, "");
    // ProblemViewBehavior::Fill activates the panel when the record has a problem.
    problem.GetNode().SetActive(false);
    // The cursor isn't moved past the problem panel, so this height ends where the panel begins,
    // plus a margin. FillUserInterface adds problemHeight to it when needed.
    window.contentWithoutProblem = rows.top + kRowPadding;
    window.problemHeight = kProblemHeight;
    rows.FitParent();
}

// A widget's name and the translation key of its label.
struct NamedRow {
    const char* name;
    const char* labelKey;
};

// What a factory's and a shop's windows show below the name and the level: some facts, the
// employees with their slider, a figure of the staff's work, the balance and the button that
// changes what the building works for.
struct StaffedRows {
    const char* titleKey;
    std::vector<NamedRow> facts;
    NamedRow figure;
    NamedRow change;
};

// Puts the rows in their fixed order between the shared top and bottom parts. Window has to be a
// StaffedBuildingWindowBehavior, because FinishStaffedWindow stores the heights in it.
template <class Window>
Node& BuildStaffedWindow(Node& container, const WindowEnvironment& environment, std::string_view name,
                         const StaffedRows& shown) {
    const TextSource& texts = environment.Texts();
    StaffedLayout layout = StartStaffedWindow(container, environment, name, texts.Translate(shown.titleKey));
    RowCursor& rows = layout.rows;
    for (const NamedRow& fact : shown.facts) rows.ValueRow(fact.name, texts.Translate(fact.labelKey));
    rows.ValueRow("textEmployees", texts.Translate("Employees"));
    // The range matches the percentages that the behaviour reads from this slider and writes to
    // it.
    rows.SliderRow("sliderEmployees", 0.0f, 100.0f, false);
    rows.ValueRow(shown.figure.name, texts.Translate(shown.figure.labelKey));
    rows.ValueRow("textFinancialBalance", texts.Translate("FinancialBalance"));
    rows.ButtonRow(shown.change.name, texts.Translate(shown.change.labelKey));
    // Added before FinishStaffedWindow, which writes into it.
    auto& window = layout.skeleton.window.AddBehavior<Window>(environment);
    FinishStaffedWindow(layout, window, texts);
    return layout.skeleton.window;
}

// A window that lists choices: the rows addRows puts above the list, the list (its rows come as
// the window fills) and the window's behaviour, which sizes the window itself.
template <class Window>
Node& BuildChoiceWindow(Node& container, const WindowEnvironment& environment, std::string_view name,
                        const std::string& title, const char* listName,
                        const std::function<void(RowCursor&)>& addRows) {
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(name), title);
    RowCursor rows{skeleton.content};
    // Runs before the list is placed, so the list starts below these rows. Their space stays
    // reserved even while they are inactive.
    addRows(rows);
    Panel& list = AddWidget<Panel>(skeleton.content, listName, {});
    list.blocksInput = false;
    // The height is zero for now; FitChoiceList sets it once the rows are there.
    PlaceFromTop(list, kRowPadding, rows.top, kRowWidth - 2 * kRowPadding, 0.0f);
    rows.FitParent();
    skeleton.window.AddBehavior<Window>(environment).adaptWindowSize = false;
    return skeleton.window;
}

}  // namespace

Node& BuildFactoryWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    return BuildStaffedWindow<FactoryWindowBehavior>(
        container, environment, kFactoryWindowName,
        {"Factory", {{"textBuildingType", "BuildingType"}, {"textProduct", "Product"}},
         {"textProducedPerHour", "ProducedPerHour"}, {"buttonChangeProduct", "ChangeProduct"}});
}

// The change button here is the one for the company, since a shop has no product to choose. Its
// figure is the most that the present staff can earn.
Node& BuildShopWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    return BuildStaffedWindow<ShopWindowBehavior>(
        container, environment, kShopWindowName,
        {"Commercial", {}, {"textMaxEarnings", "MaxEarnings"}, {"buttonChangeCompany", "ChangeCompany"}});
}

Node& BuildSelectCompanyWindow(Node& container, const WindowEnvironment& environment,
                               const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    return BuildChoiceWindow<SelectCompanyWindowBehavior>(
        container, environment, kSelectCompanyWindowName, texts.Translate("SelectCompany"), "CompanyList",
        [&texts](RowCursor& rows) {
            // Hidden from the start, so the message isn't seen before the fill has found out
            // whether there are companies.
            rows.TextRow("textEmpty", texts.Translate("NoProductionCompanies"), 2 * kRowHeight).GetNode().SetActive(false);
        });
}

Node& BuildChangeProductWindow(Node& container, const WindowEnvironment& environment,
                               const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    return BuildChoiceWindow<ChangeProductWindowBehavior>(
        container, environment, kChangeProductWindowName, texts.Translate("ChangeProduct"), "ProductList",
        [&texts](RowCursor& rows) {
            // Unlike the message of the company selection, these rows aren't hidden at first; the
            // fill switches both on or off together.
            rows.TextRow("textNoProductTitle", texts.Translate("NoProductsTitle")).bold = true;
            rows.TextRow("textNoProductMessage", texts.Translate("NoProductsMessage"), 2 * kRowHeight);
        });
}

Node& BuildResearchDepartmentWindow(Node& container, const WindowEnvironment& environment,
                                    const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kResearchDepartmentWindowName),
                                                  texts.Translate("ResearchDepartment"));
    RowCursor rows{skeleton.content};
    // This row and the product's stay empty here. Refresh finds them by name and writes them,
    // along with the level, the development step and the time.
    rows.TextRow("textName", "").bold = true;
    rows.ValueRow("textLevel", texts.Translate("Level"));
    rows.TextRow("textProductName", "");
    rows.ValueRow("textDevelopmentLevel", texts.Translate("DevelopmentLevel"));
    rows.ValueRow("textTimeRemaining", texts.Translate("UpgradeTimeRemaining"));
    rows.ButtonRow("buttonChangeProduct", texts.Translate("ChangeProduct"));
    rows.FitParent();
    skeleton.window.AddBehavior<ResearchDepartmentWindowBehavior>(environment);
    return skeleton.window;
}

}  // namespace bm::ui
