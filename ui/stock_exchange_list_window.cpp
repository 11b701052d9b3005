/*
 * Lists the stocks as a scrolling column of buttons that a search narrows, and opens the detail
 * window for the one clicked. A fill shows loaded stocks at once; otherwise it checks the
 * connection, then either starts a download and leaves a routine waiting for the data, or, when
 * offline, tries the city's persistence. Once stocks are there, FetchingCompleted rebuilds the
 * rows. Because answers can arrive late, each fill has a number, and an answer with an older
 * number is dropped.
 */
#include "ui/stock_exchange_list_window.h"

#include "cityview/city_scene.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "features/stock_data.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/stock_exchange_parts.h"
#include "ui/stock_exchange_window.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cctype>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kSearchHeight = 70.0f;
// Below the search bar the list fills the window.
constexpr float kListTop = kWindowHeaderHeight + kSearchHeight + 2 * kPadding;
// Rows 60 apart; the content is 40 taller than its rows.
constexpr float kContentExtra = 40.0f;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values other than EOF, so each byte goes through unsigned
    // char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The widget spans its parent's width and hangs from its top edge, so vertical offsets count down
// from there as negative numbers.
void AnchorTopStretch(Widget& widget) {
    widget.anchorMin = {0.0f, 1.0f};
    widget.anchorMax = {1.0f, 1.0f};
    widget.pivot = {0.5f, 1.0f};
}

// One row: a button across the list with the ticker, the name and today's change.
Node& BuildRow(Node& content, std::size_t number, float y) {
    Button& row = AddWidget<Button>(content, "Row" + std::to_string(number), {});
    AnchorTopStretch(row);
    // y is the row's top edge. Rows are 60 apart and 4 of that is left free: the third has y =
    // -120 and its lower edge at -176.
    SetOffsets(row.GetNode(), {kPadding, y - (kStockRowHeight - 4.0f)}, {-kPadding, y});
    Themed(row, StyleSlot::ButtonBackground);
    Node& node = row.GetNode();
    const auto addText = [&node](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax,
                                 TextAlignment alignment) -> Text& {
        Text& text = AddWidget<Text>(node, name, {});
        text.anchorMin = anchorMin;
        text.anchorMax = anchorMax;
        SetOffsets(text.GetNode(), offsetMin, offsetMax);
        text.alignment = alignment;
        Themed(text, StyleSlot::ButtonText);
        text.wrap = false;
        return text;
    };
    addText("textShortName", {0.0f, 0.0f}, {0.0f, 1.0f}, {12.0f, 0.0f}, {172.0f, 0.0f}, TextAlignment::MiddleLeft)
        .bold = true;
    addText("textName", {0.0f, 0.0f}, {1.0f, 1.0f}, {180.0f, 0.0f}, {-180.0f, 0.0f}, TextAlignment::MiddleLeft);
    addText("textChangeToday", {1.0f, 0.0f}, {1.0f, 1.0f}, {-170.0f, 0.0f}, {-12.0f, 0.0f}, TextAlignment::MiddleRight);
    return node;
}

}  // namespace

// ----------------------------------------------------------------------------------- a row

void StockItemBehavior::FillUserInterface(const Stock& stock) {
    stock_ = stock;
    const StockTexts texts(GetScene());
    if (textShortName != nullptr) textShortName->SetText(stock.shortName);
    if (textName != nullptr) textName->SetText(stock.name);
    if (textChangeToday != nullptr) {
        textChangeToday->SetText(texts.Percent(stock.changeToday));
        // A change of exactly 0 is coloured as positive.
        Fixed(*textChangeToday, stock.changeToday >= 0.0f ? Colors::ColorPositive() : Colors::ColorNegative());
    }
}

void StockItemBehavior::OpenStockExchangeWindow() {
    window_.OpenStockExchangeWindow(stock_);
}

// -------------------------------------------------------------------------------- the list

void StockExchangeList::Start() {
    FillUserInterface("");
}

void StockExchangeList::SetStatus(Status status) {
    status_ = status;
    if (textStatus == nullptr) return;
    textStatus->GetNode().SetActive(status != Status::None);
    if (status == Status::None) return;
    const TextSource& texts = window_.WindowSetting().Texts();
    textStatus->SetText(texts.Translate(status == Status::Loading ? "StatusLoading" : "StatusNoInternetConnection"));
}

void StockExchangeList::DestroyRows() {
    for (Node* row : rows_) row->Destroy();
    rows_.clear();
}

void StockExchangeList::FillUserInterface(const std::string& text) {
    std::string search = text;
    search.erase(std::remove(search.begin(), search.end(), ' '), search.end());
    DestroyRows();
    // From here on, callbacks of earlier fills are out of date. If the third fill is still waiting
    // when the fourth begins, it finds 3 != 4 and stops without touching the new rows.
    const std::uint64_t fill = ++fill_;
    filled_ = false;
    Scene& scene = GetScene();
    StockData* data = FindStockData(scene);
    if (data == nullptr) {
        SetStatus(Status::NoInternetConnection);
        return;
    }
    if (!data->NotLoaded()) {
        FetchingCompleted(search);
        return;
    }
    const auto alive = lifetime_.Token();
    data->CheckReachability([this, alive, fill, search, data](bool reachable) {
        // The answer may come after the list is gone, so the token is tested first; fill_ is a
        // member and may be read only while the list lives.
        if (!*alive || fill != fill_) return;
        if (!reachable) {
            SetStatus(Status::NoInternetConnection);
            // Offline, the stocks may still come from persistence; if that loads them,
            // FetchingCompleted replaces the status just set with the list.
            if (CityScene* city = FindCityScene(GetScene())) city->Persistence().LoadStockData();
            if (!data->NotLoaded()) FetchingCompleted(search);
            return;
        }
        SetStatus(Status::Loading);
        if (CityScene* city = FindCityScene(GetScene())) data->DownloadStockData(city->Hub());
        GetScene().GetScheduler().Start(&GetNode(), WaitForStocks(search, fill));
    });
}

// The text is passed by value because the routine outlives the call that started it; a reference
// could dangle after the first wait. The wait also ends when the window closes, so it does not
// hold on for a download that brings nothing.
Routine StockExchangeList::WaitForStocks(std::string text, std::uint64_t fill) {
    StockData* data = FindStockData(GetScene());
    co_await WaitUntil{[this, data] { return window_.IsClosing() || (data != nullptr && !data->NotLoaded()); }};
    if (window_.IsClosing() || fill != fill_ || filled_) co_return;
    FetchingCompleted(text);
}

void StockExchangeList::FetchingCompleted(const std::string& text) {
    SetStatus(Status::None);
    DestroyRows();
    filled_ = true;
    const StockData* data = FindStockData(GetScene());
    if (data == nullptr || !data->stocks) return;
    const std::string search = Lower(text);
    for (const Stock& stock : *data->stocks) {
        if (!search.empty() && Lower(stock.shortName).find(search) == std::string::npos &&
            Lower(stock.name).find(search) == std::string::npos) {
            continue;
        }
        // The place comes from the rows shown so far, not from the stock's index, so a search
        // leaves no gaps.
        const float y = -kStockRowHeight * static_cast<float>(rows_.size());
        Node& row = BuildRow(content_, rows_.size(), y);
        auto& item = row.AddBehavior<StockItemBehavior>(window_);
        item.textShortName = row.FindChild("textShortName")->GetBehavior<Text>();
        item.textName = row.FindChild("textName")->GetBehavior<Text>();
        item.textChangeToday = row.FindChild("textChangeToday")->GetBehavior<Text>();
        item.FillUserInterface(stock);
        // item refers to the behavior on this row's node, not to a local copy, and the button that
        // holds the listener is on the same node.
        row.GetBehavior<Button>()->AddListener([&item] { item.OpenStockExchangeWindow(); });
        rows_.push_back(&row);
    }
    content_.Ui().size.y = kStockRowHeight * static_cast<float>(rows_.size()) + kContentExtra;
}

// ------------------------------------------------------------------------------ the window

void StockExchangeListWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // The window can be filled more than once; this test keeps the listener from being added
    // again, which would run each search twice.
    if (searchBar == nullptr) {
        if (Node* node = GetNode().FindDescendant("searchBar")) searchBar = node->GetBehavior<InputField>();
        if (searchBar != nullptr) searchBar->AddEndEditListener([this](const std::string&) { Search(); });
    }
}

void StockExchangeListWindowBehavior::Search() {
    if (list != nullptr && searchBar != nullptr) list->FillUserInterface(searchBar->GetText());
}

void StockExchangeListWindowBehavior::OpenStockExchangeWindow(const Stock& stock) {
    // A second click while the window closes must not open another detail window.
    if (IsClosing()) return;
    const StockData* data = FindStockData(GetScene());
    if (data == nullptr || data->NotLoaded()) return;
    const std::vector<Stock>& stocks = *data->stocks;
    const auto found = std::find(stocks.begin(), stocks.end(), stock);
    // The detail window takes a position in the current list. An equal entry gives it; failing
    // that, the ticker does.
    const std::size_t index =
        found != stocks.end() ? static_cast<std::size_t>(found - stocks.begin()) : data->IndexOfTicker(stock.shortName);
    OpenStockExchangeDetailWindow(Environment().Windows(), index);
    // Closing comes last: stock is a reference that may point into one of this window's rows.
    CloseWindow();
}

Node& BuildStockExchangeListWindow(Node& container, const WindowEnvironment& environment, const WindowOpening&) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kStockExchangeListWindowName), texts.Translate("StockExchange"));
    Node& window = skeleton.window;
    // The search bar under the title, the list below it.
    InputField& search = AddWidget<InputField>(window, "searchBar", {});
    AnchorTopStretch(search);
    // The bar's top is 20 below the header and its bottom 90 below; 20 more gives kListTop, where
    // the list starts.
    SetOffsets(search.GetNode(), {kPadding, -kWindowHeaderHeight - kPadding - kSearchHeight},
               {-kPadding, -kWindowHeaderHeight - kPadding});
    search.placeholder = texts.Translate("StockSearch");
    search.characterLimit = 40;
    SetOffsets(skeleton.scroll.GetNode(), {0.0f, 0.0f}, {0.0f, -kListTop});
    skeleton.content.Ui().size.y = kContentExtra;

    Text& status = AddWidget<Text>(window, "textStatus", {});
    Stretch(status.GetNode(), {kPadding, 0.0f}, {kPadding, kListTop});
    status.alignment = TextAlignment::MiddleCenter;
    Themed(status, StyleSlot::TextBody);
    status.GetNode().SetActive(false);

    auto& behavior = window.AddBehavior<StockExchangeListWindowBehavior>(environment);
    // The list keeps its height: it scrolls instead.
    behavior.adaptWindowSize = false;
    // The list needs a reference to the behavior, so it is added second. Afterwards plain pointers
    // join them: the behavior passes searches on to the list, and the list writes its state into
    // the status text.
    StockExchangeList& list = skeleton.scroll.GetNode().AddBehavior<StockExchangeList>(behavior, skeleton.content);
    list.textStatus = &status;
    behavior.list = &list;
    return window;
}

}  // namespace bm::ui
