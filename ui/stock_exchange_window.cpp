/*
 * Builds the stock detail window and keeps it in step with the stock list.
 * BuildStockExchangeWindow lays out the widgets and ties the window behavior to a StockView, whose
 * text pointers it fills by name; the window's Start then binds the buttons to the view. Showing,
 * paging, changing shares and the quote page all begin with Resolve, which checks the place
 * against the current list, so none of them works with a stock from an earlier one. Closing by the
 * button leads back to the list window, while an empty list or the change-shares dialog closes
 * without it.
 */
#include "ui/stock_exchange_window.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "features/stock_data.h"
#include "platform/browser.h"
#include "platform/config.h"
#include "ui/change_shares_dialog.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/stock_exchange_parts.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kRowHeight = 64.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 90.0f;


// Zero counts as positive, in line with the plus sign that the percent text gives it.
Color ChangeColor(float change) {
    return change >= 0.0f ? Colors::ColorPositive() : Colors::ColorNegative();
}

}  // namespace

// --------------------------------------------------------------------------------- the view

void StockView::Update(double /*deltaSeconds*/) {
    const StockData* data = FindStockData(GetScene());
    // Resolve stores the new revision during the refill, so one replaced list causes one refill.
    // With no stocks it returns before storing it, and the closing test then stops further
    // attempts.
    if (data != nullptr && data->Revision() != revision_ && !window_.IsClosing()) FillUserInterface();
}

// The result points into the list itself and is good only until the list is replaced. Callers use
// it at once or copy the stock, and ask again next time.
const Stock* StockView::Resolve() {
    StockData* data = FindStockData(GetScene());
    // Has to come before the list is dereferenced, and the last line needs at least one stock. The
    // window closes without reopening the list window.
    if (data == nullptr || data->NotLoaded()) {
        if (!window_.IsClosing()) window_.CloseWindow(false);
        return nullptr;
    }
    const std::vector<Stock>& stocks = *data->stocks;
    // A replaced list: the shown ticker's new place, else the first stock.
    if (!ticker_.empty() && data->Revision() != revision_) index = data->IndexOfTicker(ticker_);
    // Catches a place past the end, also one set from outside through the public index: with 5
    // stocks, 7 becomes 0.
    if (index >= stocks.size()) index = 0;
    // Revision and ticker are stored together: a later call sees from the first that the list was
    // replaced and uses the second to find the same stock in it.
    revision_ = data->Revision();
    ticker_ = stocks[index].shortName;
    return &stocks[index];
}

void StockView::FillUserInterface() {
    const Stock* stock = Resolve();
    if (stock == nullptr) return;
    const StockTexts texts(GetScene());
    if (textShortName != nullptr) textShortName->SetText(stock->shortName);
    if (textName != nullptr) textName->SetText(stock->name);
    if (textChangeToday != nullptr) {
        textChangeToday->SetText(texts.Percent(stock->changeToday));
        textChangeToday->color = ChangeColor(stock->changeToday);
    }
    if (textPriceChange != nullptr) {
        textPriceChange->SetText(texts.MoneyWithDecimals(stock->stockPriceChangeSinceClosure, true));
        textPriceChange->color = ChangeColor(stock->stockPriceChangeSinceClosure);
    }
    if (textPrice != nullptr) textPrice->SetText(texts.MoneyWithDecimals(stock->currentStockPrice, false));
    if (textCompanyValue != nullptr) textCompanyValue->SetText(texts.MoneyWithSuffix(stock->companyValue));
    if (textTotalShares != nullptr) textTotalShares->SetText(texts.NumberWithSuffix(stock->shares));
    if (textMyShares != nullptr) textMyShares->SetText(texts.NumberWithSuffix(stock->GetMyShares()));
    // Comes after the texts are set, because the sizes depend on the new values.
    window_.AdaptAutoSizeElements();
}

void StockView::NextStock() {
    if (Resolve() == nullptr) return;
    const std::size_t count = FindStockData(GetScene())->stocks->size();
    // Wraps at the end: with 5 stocks, place 4 is followed by 0. Resolve has already made sure
    // that the data exists and holds a stock.
    index = index + 1 >= count ? 0 : index + 1;
    // With no ticker remembered, the Resolve inside FillUserInterface takes the new index as it
    // stands and then remembers that stock's ticker.
    ticker_.clear();
    FillUserInterface();
}

void StockView::PreviousStock() {
    if (Resolve() == nullptr) return;
    const std::size_t count = FindStockData(GetScene())->stocks->size();
    // The index is unsigned, so 0 is tested before subtracting. With 5 stocks, place 0 goes to 4.
    index = index == 0 ? count - 1 : index - 1;
    ticker_.clear();
    FillUserInterface();
}

void StockView::OpenChangeSharesDialog() {
    const Stock* stock = Resolve();
    if (stock == nullptr || window_.IsClosing()) return;
    // Copied before the window closes, so the dialog's stock doesn't depend on the pointer into
    // the list.
    const Stock copy = *stock;
    window_.CloseWithoutList();
    // The ui:: prefix is needed: inside the class, the plain name finds this method and not the
    // free function.
    ui::OpenChangeSharesDialog(environment_.Windows(), copy);
}

void StockView::SeeMoreInformation() {
    const Stock* stock = Resolve();
    if (stock == nullptr) return;
    Scene& scene = GetScene();
    const auto* config = scene.GetServices().Find<GameConfig>();
    // A missing config is treated like a missing entry: both leave the site empty and end in the
    // warning below. Trailing slashes are cut so that exactly one stands before "quote".
    std::string site = config != nullptr ? config->Service(kStockQuoteUrlKey) : std::string();
    while (!site.empty() && site.back() == '/') site.pop_back();
    if (site.empty()) {
        scene.GetLog().Warning("No quote site is configured ([services] stock_quote_url)");
        return;
    }
    // The ticker is encoded so that characters with a meaning in a URL can't change the path.
    const std::string url = site + "/quote/" + PercentEncode(stock->shortName);
    if (Browser* browser = scene.GetServices().Find<Browser>()) {
        browser->OpenUrl(url);
    } else {
        scene.GetLog().Info("Would open in the browser: " + url);
    }
}

// ------------------------------------------------------------------------------- the window

void StockExchangeWindowBehavior::Start() {
    BuildingWindowBehavior::Start();
    const Node& window = GetNode();
    BindButton(FindWidget<Button>(window, "buttonClose"), [this] { CloseWindow(true); });
    // The close button is bound before this test, so a window without a view can still be closed.
    if (view == nullptr) return;
    BindButton(FindWidget<Button>(window, "buttonNext"), [this] { view->NextStock(); });
    BindButton(FindWidget<Button>(window, "buttonPrevious"), [this] { view->PreviousStock(); });
    BindButton(FindWidget<Button>(window, "buttonChangeShares"), [this] { view->OpenChangeSharesDialog(); });
    BindButton(FindWidget<Button>(window, "buttonMoreInformation"), [this] { view->SeeMoreInformation(); });
}

void StockExchangeWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // A view that hasn't started is skipped, since its own Start fills it.
    if (view != nullptr && view->Started()) view->FillUserInterface();
}

void StockExchangeWindowBehavior::CloseWindow(bool openStockExchangeList) {
    // A second close while the first is under way does nothing, so the list window is asked for
    // once.
    if (IsClosing()) return;
    // The class name is required here. A plain CloseWindow() would pick this class's overload
    // without arguments, which calls this method again.
    BuildingWindowBehavior::CloseWindow();
    if (openStockExchangeList) Environment().Windows().OpenStockExchange(true);
}

Node& BuildStockExchangeWindow(Node& container, const WindowEnvironment& environment, const WindowOpening&) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kStockExchangeWindowName), texts.Translate("StockExchange"));
    Node& content = skeleton.content;
    const float labelsTop = 2 * kRowHeight + kPadding;
    // Each pair holds the name of the value widget and the translation key of its caption. The
    // window height follows the number of pairs, but a new value also needs a pointer in
    // StockView, a lookup below and a line in StockView::FillUserInterface.
    const char* const labels[][2] = {
        {"textChangeToday", "StockChangeToday"}, {"textPriceChange", "StockPriceChangeToday"},
        {"textPrice", "StockSharePrice"},        {"textCompanyValue", "StockCompanyValue"},
        {"textTotalShares", "StockTotalShares"}, {"textMyShares", "StockMyShares"},
    };
    constexpr int kLabels = static_cast<int>(std::size(labels));
    // Two heading rows, the labels, two button rows and the padding: 148 + 6 * 64 + 2 * 110 + 20 =
    // 772.
    const float height = labelsTop + kLabels * kRowHeight + 2 * (kButtonHeight + kPadding) + kPadding;
    content.Ui().size.y = height;
    // Turns a distance from the top into a position measured from the bottom edge. The ticker, 20
    // from the top and 64 high, lands at 772 - 20 - 64 = 688.
    const auto bottom = [height](float top, float rowHeight) { return height - top - rowHeight; };

    AddText(content, "textShortName", {kPadding, bottom(kPadding, kRowHeight), 800.0f, kRowHeight}, "", 40.0f).bold =
        true;
    AddText(content, "textName", {kPadding, bottom(kPadding + kRowHeight, kRowHeight), 1000.0f, kRowHeight}, "", 30.0f);
    std::vector<Text*> autoSize;
    for (int i = 0; i < kLabels; ++i) {
        Text& label = AddAutoSizeLabel(content, std::string(labels[i][0]) + "Label",
                                       labelsTop + static_cast<float>(i) * kRowHeight, kRowHeight,
                                       texts.Translate(labels[i][1]), "");
        // The value takes the name from the table, so that the lookups by name below find it and
        // not its caption, which ends in "Label".
        if (Node* value = label.GetNode().FindChild("Value")) value->SetName(labels[i][0]);
        autoSize.push_back(&label);
    }
    const float buttonsTop = labelsTop + kLabels * kRowHeight + kPadding;
    const float firstRow = bottom(buttonsTop, kButtonHeight);
    // Comes to 772 - 662 - 90 = 20, which leaves one padding below the last row.
    const float secondRow = bottom(buttonsTop + kButtonHeight + kPadding, kButtonHeight);
    AddTextButton(content, "buttonPrevious", {kPadding, firstRow, 300.0f, kButtonHeight}, "<");
    AddTextButton(content, "buttonNext", {kPadding + 320.0f, firstRow, 300.0f, kButtonHeight}, ">");
    AddTextButton(content, "buttonChangeShares", {kPadding, secondRow, 440.0f, kButtonHeight},
                  texts.Translate("StockChangeShares"));
    AddTextButton(content, "buttonMoreInformation", {kPadding + 460.0f, secondRow, 440.0f, kButtonHeight},
                  texts.Translate("StockMoreInformation"));

    // The window behavior is added first because the view's constructor takes a reference to it;
    // the pointer back to the view is set right after.
    auto& window = skeleton.window.AddBehavior<StockExchangeWindowBehavior>(environment);
    window.autoSizeElements = std::move(autoSize);
    StockView& view = content.AddBehavior<StockView>(window, environment);
    window.view = &view;
    view.textShortName = FindWidget<Text>(content, "textShortName");
    view.textName = FindWidget<Text>(content, "textName");
    view.textChangeToday = FindWidget<Text>(content, "textChangeToday");
    view.textPriceChange = FindWidget<Text>(content, "textPriceChange");
    view.textPrice = FindWidget<Text>(content, "textPrice");
    view.textCompanyValue = FindWidget<Text>(content, "textCompanyValue");
    view.textTotalShares = FindWidget<Text>(content, "textTotalShares");
    view.textMyShares = FindWidget<Text>(content, "textMyShares");
    return skeleton.window;
}

StockView* OpenStockExchangeDetailWindow(WindowManager& windows, std::size_t index) {
    Node* window = windows.OpenStockExchangeDetailWindow();
    if (window == nullptr) return nullptr;
    auto* behavior = window->GetBehavior<StockExchangeWindowBehavior>();
    if (behavior == nullptr || behavior->view == nullptr) return nullptr;
    // Only stores the place. The view shows it at its next fill, which is Start if that hasn't run
    // yet, and Resolve checks the range then.
    behavior->view->index = index;
    return behavior->view;
}

}  // namespace bm::ui
