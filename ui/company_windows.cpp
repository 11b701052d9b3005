// The found-company window, the company window with its tab strip and cover, and the two
// product windows that open over it.
#include "ui/company_windows.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/building_properties.h"
#include "economy/company_operations.h"
#include "economy/company_properties.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/company_views.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"
#include "ui/window_rows.h"

#include <cmath>
#include <exception>
#include <limits>

namespace bm::ui {

namespace {

// Recognises the error by a case-sensitive search in its message text. Callers here keep quiet
// about a match and log anything else, so rewording the message where it is thrown changes what
// reaches the log.
bool MentionsBuildingProperties(const std::exception& error) {
    return std::string_view(error.what()).find("BuildingProperties") != std::string_view::npos;
}

// Gives null when no descendant has the name. Callers test the result before use, so a template
// that lacks a control loses that function instead of crashing.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// Typing into a refused field takes the mark away.
void ClearMarkOnTyping(InputField& input) {
    input.AddValueChangedListener([&input](const std::string&) { input.invalid = false; });
}

// Opens the building's default window once the closing window is gone (a closing window still
// counts as open and would refuse it).
void OpenDefaultWindowWhenGone(const WindowEnvironment& environment, const std::shared_ptr<const bool>& closing,
                               const std::string& plotId) {
    // The callback runs after the closing window is gone, so it captures the manager, the game and
    // its own copy of the plot id, and neither the window nor the environment reference.
    WindowManager& windows = environment.Windows();
    GameAccess& game = environment.Game();
    windows.RunWhenGone({closing}, [&windows, &game, plotId] {
        // Nothing up the stack belongs to this window any more, so a failure to open ends here in
        // the log instead of escaping from the deferred callback.
        try {
            game.OpenDefaultWindow(plotId, false);
        } catch (const std::exception& error) {
            windows.GetScene().GetLog().Error(error);
        }
    });
}

// Used twice, and both uses must agree: it is the offset of the tab content below the top, and
// BuildTab adds it to the view's height to size the parent.
constexpr float kTabStripHeight = 110.0f;

}  // namespace

// ---- prices -----------------------------------------------------------------------------------

std::optional<float> ParsePriceInput(const TextSource& texts, InputField& input) {
    // On failure the field is already marked when nullopt comes back, so callers simply return.
    // The range test uses the absolute value, so -1e39 is refused just like 1e39.
    const std::optional<double> parsed = texts.ParseNumber(input.GetText());
    // NaN, infinity or beyond single precision would be stored as null in the saved record.
    if (!parsed || !std::isfinite(*parsed) || std::abs(*parsed) > std::numeric_limits<float>::max()) {
        MarkInvalid(input);
        return std::nullopt;
    }
    // The sign is dropped rather than refused: a parsed -12.5 becomes 12.5. Zero passes as a valid
    // price.
    return static_cast<float>(std::abs(*parsed));
}

// ---- found-company window ---------------------------------------------------------------------

void StartCompanyWindowBehavior::Start() {
    if (inputName == nullptr) inputName = Find<InputField>(GetNode(), "inputName");
    if (inputName != nullptr) {
        inputName->characterLimit = static_cast<std::int32_t>(kMaxCompanyNameLength);
        ClearMarkOnTyping(*inputName);
        // Submitting the field and pressing the button both lead to StartCompany, which guards
        // itself against a second call.
        inputName->AddSubmitListener([this] { StartCompany(); });
    }
    if (Button* start = Find<Button>(GetNode(), "buttonStartCompany")) start->AddListener([this] { StartCompany(); });
    BuildingWindowBehavior::Start();
    // Build mode is off while this window is open. CloseWindow switches it on again, but only when
    // the player came from there. Both places accept an environment without a game or a city.
    if (CityScene* city = Environment().game == nullptr ? nullptr : Environment().game->City()) {
        city->Hub().buildMode = false;
    }
}

void StartCompanyWindowBehavior::StartCompany() {
    // Once founded, or while sliding out, a second press founds nothing.
    if (founded_ || IsClosing() || inputName == nullptr) return;
    CityScene& city = WindowCity(Environment(), plotId);
    // A null company in the result means the founding was refused. The window then stays open with
    // the name marked, and founded_ is still false, so the player can correct the name and try
    // again.
    const FoundingResult result = FoundCompany(city, plotId, inputName->GetText());
    if (result.company == nullptr) {
        MarkInvalid(*inputName);
        return;
    }
    founded_ = true;
    CloseWindow();
    // A player who came from build mode goes back to it, so no building window is opened then.
    // Otherwise the token of this window tells the manager when it is gone.
    if (!comingFromBuildMode) OpenDefaultWindowWhenGone(Environment(), Handle().Token(), plotId);
}

void StartCompanyWindowBehavior::CloseWindow() {
    // Leaving early on a repeated call means build mode is restored once per closing and the base
    // class is not asked to close twice.
    if (IsClosing()) return;
    if (comingFromBuildMode) {
        if (CityScene* city = Environment().game == nullptr ? nullptr : Environment().game->City()) {
            city->Hub().buildMode = true;
        }
    }
    BuildingWindowBehavior::CloseWindow();
}

// ---- tab strip --------------------------------------------------------------------------------

void StatsContentContainerBehavior::ShowTab(std::string_view name) {
    // The old view is removed before the new one is built, so the content holds one view at a
    // time. Showing the current tab again is therefore also the way to refresh it.
    RemoveChildren(content_);
    current_ = std::string(name);
    for (const Tab& tab : tabs_) {
        if (tab.button == nullptr) continue;
        // Runs over all tabs, so the previous highlight goes out in the same pass that lights the
        // new one.
        if (Node* highlight = tab.button->GetNode().FindChild("highlight")) highlight->SetActive(tab.name == name);
    }
    window_.BuildTab(name, content_);
}

// ---- company window ---------------------------------------------------------------------------

CompanyProperties& CompanyWindowBehavior::Company() const {
    // Looks the company up from the plot id on each call. The window keeps no reference of its
    // own, so there is none to go stale when the company is dissolved.
    CityScene& city = WindowCity(Environment(), plotId);
    return WindowBuilding(Environment(), plotId).GetCompanyProperties(city);
}

// The first fill finds no current tab and opens General, which both kinds of company window have.
// Later fills rebuild whichever tab the player is on. While the builder has not yet set tabs, only
// the base part is filled.
void CompanyWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    if (tabs == nullptr) return;
    if (tabs->CurrentTab().empty()) {
        tabs->ShowTab("General");
    } else {
        Refill();
    }
}

// Rebuilds the current view from scratch instead of updating it, so whatever the old view's nodes
// held goes with them. The product windows call this after a change. Before the first tab is shown
// it does nothing.
void CompanyWindowBehavior::Refill() {
    if (tabs != nullptr && !tabs->CurrentTab().empty()) tabs->ShowTab(tabs->CurrentTab());
}

// The names compared here must match those handed to BuildCompanyHomeWindow. A name without a
// branch leaves an empty view of height zero, so a new tab needs an entry in both places.
void CompanyWindowBehavior::BuildTab(std::string_view name, Node& content) {
    Panel& view = AddWidget<Panel>(content, "View" + std::string(name), {});
    view.blocksInput = false;
    PlaceFromTop(view, 0.0f, 0.0f, kRowWidth, 0.0f);
    // A view that throws keeps what it had built so far, and the sizes below are still set, so the
    // tab strip stays usable and the player can change to another tab.
    try {
        if (name == "General") {
            GeneralCompanySettingsViewBehavior::Build(view.GetNode(), *this);
        } else if (name == "Management") {
            CompanyManagementViewBehavior::Build(view.GetNode(), *this);
        } else if (name == "Products") {
            CompanyProductList::Build(view.GetNode(), *this);
        } else if (name == "Inventory") {
            InventoryViewBehavior::Build(view.GetNode(), *this);
        } else if (name == "Income") {
            IncomeList::Build(view.GetNode(), *this);
        }
    } catch (const std::exception& error) {
        if (!MentionsBuildingProperties(error)) GetScene().GetLog().Error(error);
    }
    // The view starts with height zero and its Build function is expected to set the real one,
    // which is then passed outwards. A view 900 high gives a content of 900 and a parent of 110 +
    // 900 = 1010.
    const float height = view.GetNode().Ui().size.y;
    content.Ui().size.y = height;
    if (Node* parent = content.Parent()) parent->Ui().size.y = kTabStripHeight + height;
}

void CompanyWindowBehavior::SetCover(bool shown) {
    if (cover != nullptr) cover->SetActive(shown);
}

// The cover's active flag is itself the record that a product window is open; there is no separate
// variable. Both Open methods below refuse while it is set, so one product window at most is
// opened at a time from here.
bool CompanyWindowBehavior::CoverShown() const {
    return cover != nullptr && cover->IsActiveSelf();
}

// Builds the window straight into the manager's container and gives it a handle to this one.
// Through that handle the new window refills the tab and, in its CloseWindow, takes the cover off
// again.
void CompanyWindowBehavior::OpenAddProductWindow() {
    if (IsClosing() || CoverShown()) return;
    SetCover(true);
    BuildAddProductWindow(Environment().Windows().Container(), Environment(), plotId, CompanyHandle());
}

void CompanyWindowBehavior::OpenEditProductWindow(std::int32_t productId) {
    if (IsClosing() || CoverShown()) return;
    SetCover(true);
    // Passing this node as the calling window lets BuildEditProductWindow find the company
    // behavior. If no window opens, the cover must come off here, because nothing else would
    // remove it and both Open methods would refuse from then on.
    if (Environment().Windows().OpenEditProductWindow(plotId, productId, &GetNode(), true) == nullptr) SetCover(false);
}

// Dissolves the company while the building record can still be read for its company id. An id of 0
// means there is no company to dissolve. Errors are caught so that they cannot stop the
// demolition.
void CompanyWindowBehavior::BeforeDemolition() {
    try {
        CityScene& city = WindowCity(Environment(), plotId);
        const BuildingProperties& home = WindowBuilding(Environment(), plotId);
        if (home.companyId != 0) DissolveCompany(city, home.companyId);
    } catch (const std::exception& error) {
        // The building goes whatever became of its company.
        if (!MentionsBuildingProperties(error)) GetScene().GetLog().Warning(error.what());
    }
}

// ---- add-product window -----------------------------------------------------------------------

void AddProductWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    const Node& window = GetNode();
    // The fill can run more than once. A null inputName marks the first run, so controls are
    // looked up and listeners attached once; repeating this would make one press call AddProduct
    // several times.
    if (inputName == nullptr) {
        inputName = Find<InputField>(window, "inputName");
        inputSalePrice = Find<InputField>(window, "inputSalePrice");
        inputProductionPrice = Find<InputField>(window, "inputProductionPrice");
        for (InputField* input : {inputName, inputSalePrice, inputProductionPrice}) {
            if (input == nullptr) continue;
            ClearMarkOnTyping(*input);
            input->AddSubmitListener([this] { AddProduct(); });
        }
        if (inputName != nullptr) inputName->characterLimit = static_cast<std::int32_t>(kMaxProductNameLength);
        if (Button* add = Find<Button>(window, "buttonAddProduct")) add->AddListener([this] { AddProduct(); });
    }
    Node* list = window.FindDescendant("ProductPresetsList");
    // Existing rows are kept on a later fill. If the first attempt gave none, for example after an
    // error below, the next fill tries again.
    if (list == nullptr || !presets_.empty()) return;
    const TextSource& texts = Environment().Texts();
    std::vector<Product> presets;
    try {
        presets = Product::AllProducts(WindowCity(Environment(), plotId));
    } catch (const std::exception& error) {
        if (!MentionsBuildingProperties(error)) GetScene().GetLog().Error(error);
    }
    float top = 0.0f;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        Button& row = AddListRow(*list, i, top, kRowHeight);
        row.GetNode().AddBehavior<ProductPresetItem>(presets[i].nameId, presets[i].productionCost);
        AddTopText(row.GetNode(), "textName", kRowPadding, 0.0f, 560.0f, kRowHeight, presets[i].nameId);
        AddTopText(row.GetNode(), "textProductionCost", 600.0f, 0.0f, 340.0f, kRowHeight,
                   texts.FormatMoneyWithDecimals(presets[i].productionCost), 28.0f, TextAlignment::MiddleRight);
        // The index is captured, not the row. It matches the position in presets_ because rows are
        // pushed in loop order and the vector was empty at the start.
        row.AddListener([this, i] { HighlightPreset(i); });
        presets_.push_back(&row);
        top += kRowHeight + 6.0f;
    }
    list->Ui().size.y = top;
    if (Node* content = list->Parent()) {
        // The list's y position is negative below the top edge, so negating it gives its offset.
        // With y at -500 and rows 300 high, the content needs 800 plus the padding. The maximum
        // lets the content grow but never shrink, since the builder fitted it before any row
        // existed.
        const float listTop = -list->Ui().position.y;
        content->Ui().size.y = std::max(content->Ui().size.y, listTop + top + kRowPadding);
    }
}

// Repaints all rows, not just two: the chosen one gets a fixed colour and the others go back to
// their theme slot, so they follow the theme again.
void AddProductWindowBehavior::HighlightPreset(std::size_t index) {
    highlighted_ = index;
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        if (i == index) {
            Fixed(*presets_[i], Colors::Primary());
        } else {
            Themed(*presets_[i], StyleSlot::ButtonBackground);
        }
    }
}

void AddProductWindowBehavior::AddProduct() {
    // Each press adds at most one product, and none once the window slides out.
    if (done_ || IsClosing()) return;
    if (inputName == nullptr || inputSalePrice == nullptr || inputProductionPrice == nullptr) return;
    // Fields are checked in the order they appear, and the first blank one is marked and ends the
    // attempt, so the player is shown one problem at a time.
    for (InputField* input : {inputName, inputSalePrice, inputProductionPrice}) {
        if (IsBlank(input->GetText())) {
            MarkInvalid(*input);
            return;
        }
    }
    // The field's character limit caps the length while typing, but the name is tested again here
    // before anything is stored.
    if (!StorableName(inputName->GetText(), kMaxProductNameLength)) {
        MarkInvalid(*inputName);
        return;
    }
    const TextSource& texts = Environment().Texts();
    const std::optional<float> sale = ParsePriceInput(texts, *inputSalePrice);
    if (!sale) return;
    const std::optional<float> cost = ParsePriceInput(texts, *inputProductionPrice);
    if (!cost) return;
    // The company window may have gone in the meantime, in which case the handle gives null. There
    // is then nothing to add the product to, so this window just closes.
    CompanyWindowBehavior* company = companyWindow_.Get();
    if (company == nullptr) {
        CloseWindow();
        return;
    }
    CityScene& city = WindowCity(Environment(), plotId);
    // Mind the order: production cost comes before sale price, the reverse of the input fields.
    // Both are floats, so the compiler would not notice a swap. A null result is shown as a
    // refused name.
    if (AddCompanyProduct(city, company->Company(), inputName->GetText(), *cost, *sale) == nullptr) {
        MarkInvalid(*inputName);
        return;
    }
    // Set only after the product was added, so every refusal above leaves the player free to try
    // again.
    done_ = true;
    company->Refill();
    CloseWindow();
}

void AddProductWindowBehavior::CloseWindow() {
    // Done here rather than in AddProduct so that the cover also comes off when the player closes
    // the window without adding anything.
    if (CompanyWindowBehavior* company = companyWindow_.Get()) company->SetCover(false);
    BuildingWindowBehavior::CloseWindow();
}

// ---- edit-product window ----------------------------------------------------------------------

void EditProductWindow::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    const Node& window = GetNode();
    // As in the add-product window, this block is the one-time wiring. The values below are
    // written on each fill, so a later fill replaces what was typed with the stored name and
    // price.
    if (inputName == nullptr) {
        inputName = Find<InputField>(window, "inputName");
        inputSalePrice = Find<InputField>(window, "inputSalePrice");
        for (InputField* input : {inputName, inputSalePrice}) {
            if (input == nullptr) continue;
            ClearMarkOnTyping(*input);
            input->AddSubmitListener([this] { ConfirmEdit(); });
        }
        if (inputName != nullptr) inputName->characterLimit = static_cast<std::int32_t>(kMaxProductNameLength);
        if (Button* confirm = Find<Button>(window, "buttonConfirmEdit"))
            confirm->AddListener([this] { ConfirmEdit(); });
        if (Button* remove = Find<Button>(window, "buttonDelete")) remove->AddListener([this] { DeleteProduct(); });
    }
    const TextSource& texts = Environment().Texts();
    try {
        CompanyWindowBehavior* company = companyWindow_.Get();
        // Without a company window there is no product to read, so the fields keep the state the
        // builder gave them.
        if (company == nullptr) return;
        const Product& product = company->Company().GetProduct(productId);
        if (Text* cost = Find<Text>(window, "textProductionCost"))
            cost->SetText(texts.FormatMoneyWithDecimals(product.productionCost));
        if (Text* level = Find<Text>(window, "textLevel")) level->SetText(texts.FormatNumber(product.developmentLevel));
        if (inputName != nullptr) inputName->SetText(product.nameId);
        // Written as a plain decimal, unlike the production cost above, because ConfirmEdit reads
        // this same text back through ParsePriceInput.
        if (inputSalePrice != nullptr) inputSalePrice->SetText(texts.FormatDecimal(product.salePrice, 2));
    } catch (const std::exception& error) {
        if (!MentionsBuildingProperties(error)) GetScene().GetLog().Error(error);
    }
}

void EditProductWindow::ConfirmEdit() {
    if (done_ || IsClosing() || inputName == nullptr || inputSalePrice == nullptr) return;
    if (IsBlank(inputName->GetText()) || !StorableName(inputName->GetText(), kMaxProductNameLength)) {
        MarkInvalid(*inputName);
        return;
    }
    if (IsBlank(inputSalePrice->GetText())) {
        MarkInvalid(*inputSalePrice);
        return;
    }
    const std::optional<float> sale = ParsePriceInput(Environment().Texts(), *inputSalePrice);
    if (!sale) return;
    CompanyWindowBehavior* company = companyWindow_.Get();
    // If the company window has gone, nothing is stored and the window still closes, as it does
    // after a normal edit.
    if (company != nullptr) EditCompanyProduct(company->Company(), productId, inputName->GetText(), *sale);
    done_ = true;
    // The company window under this one shows the new name and price.
    if (company != nullptr) company->Refill();
    CloseWindow();
}

void EditProductWindow::DeleteProduct() {
    if (done_ || IsClosing()) return;
    // A dialog that is still open blocks a second one. One that is already closing does not count,
    // so the player can answer No and press delete again at once.
    if (const TwoChoiceDialogBehavior* shown = deleteDialog_.Get(); shown != nullptr && !shown->IsClosing()) return;
    const TextSource& texts = Environment().Texts();
    // The callbacks have to be made before the dialog they close exists. They share this empty
    // handle, which is filled in once the dialog has been opened.
    auto dialog = std::make_shared<DialogHandle>();
    // The dialog is a window of its own and can outlast this one. The token tells the Yes callback
    // whether this window is still there.
    auto alive = Handle().Token();
    const auto closeDialog = [dialog] {
        if (TwoChoiceDialogBehavior* shown = dialog->Get(); shown != nullptr && !shown->IsClosing())
            shown->CloseWindow();
    };
    TwoChoiceDialogBehavior& opened = Environment().Windows().OpenTwoChoiceDialogWindow(
        texts.Translate("DeleteProductConfirmationTitle"), texts.Translate("DeleteProductConfirmationMessage"),
        texts.Translate("Yes"), texts.Translate("No"),
        [this, alive, closeDialog] {
            // The token must be read before anything reached through this. Closing the dialog
            // afterwards needs only the shared handle, so it works even when the edit window has
            // gone.
            if (*alive) DeleteConfirmed();
            closeDialog();
        },
        closeDialog);
    *dialog = opened.Handle();
    deleteDialog_ = *dialog;
}

void EditProductWindow::DeleteConfirmed() {
    // Checked again because time has passed since DeleteProduct: the edit may have been confirmed
    // or the window closed while the dialog was up.
    if (done_ || IsClosing()) return;
    done_ = true;
    CompanyWindowBehavior* company = companyWindow_.Get();
    if (company != nullptr) {
        DeleteCompanyProduct(WindowCity(Environment(), plotId), company->Company(), productId);
        // Must follow the deletion, since the rebuilt tab reads the products anew and would
        // otherwise still show the deleted one.
        company->Refill();
    }
    CloseWindow();
}

void EditProductWindow::CloseWindow() {
    // Covers confirming, deleting and plain closing alike. With an empty handle, as when the
    // window was not opened from a company window, only the base class acts.
    if (CompanyWindowBehavior* company = companyWindow_.Get()) company->SetCover(false);
    BuildingWindowBehavior::CloseWindow();
}

// ---- templates --------------------------------------------------------------------------------

Node& BuildStartCompanyWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kStartCompanyWindowName), texts.Translate("StartCompanyTitle"));
    RowCursor rows{skeleton.content};
    rows.TextRow("textDescription", texts.Translate("StartCompanyMessage"), 2 * kRowHeight);
    // StartCompanyWindowBehavior finds this field and the button below by their node names, so
    // renaming either here silently disconnects it.
    rows.InputRow("inputName", texts.Translate("CompanyName"), kRowWidth - 2 * kRowPadding);
    rows.ButtonRow("buttonStartCompany", texts.Translate("StartCompany"));
    rows.FitParent();
    auto& window = skeleton.window.AddBehavior<StartCompanyWindowBehavior>(environment);
    window.comingFromBuildMode = opening.comingFromBuildMode;
    return skeleton.window;
}

namespace {

// Shared by the headquarters and the warehouse, which differ in node name, title and tabs. Each
// tab name serves three purposes: the node name ("tabIncome"), the translation key ("TabIncome")
// and the value BuildTab compares.
Node& BuildCompanyHomeWindow(Node& container, const WindowEnvironment& environment, std::string_view name,
                             const std::string& title, const std::vector<std::string>& tabNames) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(name), title);
    auto& window = skeleton.window.AddBehavior<CompanyWindowBehavior>(environment);
    window.adaptWindowSize = false;
    std::vector<StatsContentContainerBehavior::Tab> tabs;
    // The tabs share the row evenly, and each button is drawn 8 narrower than its share to leave a
    // gap. With 960 to share, four tabs get 240 each and the buttons are 232 wide.
    const float width = (kRowWidth - 2 * kRowPadding) / static_cast<float>(tabNames.size());
    for (std::size_t i = 0; i < tabNames.size(); ++i) {
        Button& tab =
            AddTopButton(skeleton.content, "tab" + tabNames[i], kRowPadding + width * static_cast<float>(i),
                         kRowPadding, width - 8.0f, kRowButtonHeight - 10.0f, texts.Translate("Tab" + tabNames[i]));
        tab.colors.normalColor = Color::Gray(0.55f);
        Panel& highlight = AddWidget<Panel>(tab.GetNode(), "highlight", {}, Colors::Primary());
        highlight.blocksInput = false;
        highlight.anchorMin = {0.0f, 0.0f};
        highlight.anchorMax = {1.0f, 0.0f};
        // The anchors run from 0 to 1 across the button, so no width of its own is needed and only
        // the bar's height of 8 is given.
        highlight.GetNode().Ui().size = {0.0f, 8.0f};
        highlight.GetNode().SetActive(false);
        tabs.push_back({tabNames[i], &tab});
    }
    Panel& tabContent = AddWidget<Panel>(skeleton.content, "TabContent", {});
    tabContent.blocksInput = false;
    // The height of zero is a placeholder until BuildTab copies in the height of the first view.
    PlaceFromTop(tabContent, 0.0f, kTabStripHeight, kRowWidth, 0.0f);
    auto& strip = skeleton.content.AddBehavior<StatsContentContainerBehavior>(window, tabs, tabContent.GetNode());
    // The listeners can only be attached now, because they capture the strip, which itself needed
    // the finished list of tabs. The tab name is captured by copy, as the list is local to this
    // function.
    for (const auto& tab : tabs) {
        tab.button->AddListener([&strip, &window, tabName = tab.name] {
            if (!window.IsClosing()) strip.ShowTab(tabName);
        });
    }
    // No tab is shown yet. The first FillUserInterface finds an empty current tab and opens
    // General.
    window.tabs = &strip;
    // Over everything, shown while a product window is open on top.
    Panel& cover = AddWidget<Panel>(skeleton.window, "cover", {}, Color::Black().WithAlpha(0.35f));
    Stretch(cover.GetNode());
    // Has to start hidden, because a shown cover makes the company window refuse to open a product
    // window.
    cover.GetNode().SetActive(false);
    window.cover = &cover.GetNode();
    return skeleton.window;
}

}  // namespace

Node& BuildCompanyWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    return BuildCompanyHomeWindow(container, environment, kCompanyWindowName,
                                  environment.Texts().Translate("CompanyHQ"), {"General", "Management", "Income"});
}

// Unlike the headquarters, a warehouse has product and stock tabs and no Management tab. The list
// order is the order of the tabs from left to right.
Node& BuildWarehouseWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    return BuildCompanyHomeWindow(container, environment, kWarehouseWindowName,
                                  environment.Texts().Translate("Warehouse"),
                                  {"General", "Products", "Inventory", "Income"});
}

Node& BuildAddProductWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId,
                            BehaviorHandle<CompanyWindowBehavior> companyWindow) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kAddProductWindowName), texts.Translate("AddProduct"));
    RowCursor rows{skeleton.content};
    rows.InputRow("inputName", texts.Translate("ProductName"), kRowWidth - 2 * kRowPadding);
    const std::string currency = texts.CurrencySymbol();
    for (const auto& [name, key] :
         {std::pair{"inputSalePrice", "SalePrice"}, std::pair{"inputProductionPrice", "ProductionPrice"}}) {
        // The row's top is read before InputRow moves the cursor on, so that the currency sign
        // lands beside the field and not one row below it.
        const float top = rows.top;
        rows.InputRow(name, texts.Translate(key), 820.0f);
        AddTopText(skeleton.content, std::string(name) + "Currency", 860.0f, top, 120.0f, kRowHeight, currency);
    }
    rows.ButtonRow("buttonAddProduct", texts.Translate("AddProduct"));
    rows.TextRow("textPresets", texts.Translate("ProductPresets"));
    // Left empty and without height here. FillUserInterface finds it by name, adds the preset rows
    // and then enlarges the content, which FitParent below measures without them.
    Node& list = skeleton.content.CreateChild("ProductPresetsList");
    list.AddBehavior<Panel>().blocksInput = false;
    PlaceFromTop(*list.GetBehavior<Panel>(), kRowPadding, rows.top, kRowWidth - 2 * kRowPadding, 0.0f);
    rows.FitParent();
    auto& window = skeleton.window.AddBehavior<AddProductWindowBehavior>(environment, std::move(companyWindow));
    // Set by hand because this window is built directly and receives no WindowOpening. The city
    // lookups for the presets and for adding the product depend on it.
    window.plotId = plotId;
    window.adaptWindowSize = false;
    return skeleton.window;
}

Node& BuildEditProductWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kEditProductWindowName), texts.Translate("EditProduct"));
    RowCursor rows{skeleton.content};
    rows.ValueRow("textProductionCost", texts.Translate("ProductionCost"));
    rows.ValueRow("textLevel", texts.Translate("Level"));
    rows.InputRow("inputName", texts.Translate("ProductName"), kRowWidth - 2 * kRowPadding);
    const float top = rows.top;
    rows.InputRow("inputSalePrice", texts.Translate("SalePrice"), 820.0f);
    AddTopText(skeleton.content, "inputSalePriceCurrency", 860.0f, top, 120.0f, kRowHeight, texts.CurrencySymbol());
    rows.ButtonRow("buttonConfirmEdit", texts.Translate("Okay"));
    Button& remove = rows.ButtonRow("buttonDelete", texts.Translate("DeleteProduct"));
    remove.colors.normalColor = Colors::ColorNegative();
    rows.FitParent();
    // Stays empty when there is no calling window or it is not a company window. The edit window
    // then shows no product values, and confirming or deleting merely closes it.
    BehaviorHandle<CompanyWindowBehavior> company;
    if (opening.callingWindow != nullptr) {
        if (auto* calling = opening.callingWindow->GetBehavior<CompanyWindowBehavior>())
            company = calling->CompanyHandle();
    }
    skeleton.window.AddBehavior<EditProductWindow>(environment, opening.productId, std::move(company));
    return skeleton.window;
}

}  // namespace bm::ui
