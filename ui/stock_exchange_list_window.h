#pragma once

#include "engine/behavior.h"
#include "engine/routine.h"
#include "features/stock.h"
#include "ui/building_window_behavior.h"
#include "ui/lifetime.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm::ui {

class StockExchangeListWindowBehavior;

inline constexpr float kStockRowHeight = 60.0f;

// One row of the stock list ("Row0", "Row1", ... in shown order): ticker, name and today's
// change; a tap opens the stock's detail window.
class StockItemBehavior final : public Behavior {
public:
    explicit StockItemBehavior(StockExchangeListWindowBehavior& window) : window_(window) {}
    void FillUserInterface(const Stock& stock);
    void OpenStockExchangeWindow();

    Text* textShortName = nullptr;
    Text* textName = nullptr;
    Text* textChangeToday = nullptr;

private:
    StockExchangeListWindowBehavior& window_;
    Stock stock_;
};

// The scrolling list inside the list window and its status display ("textStatus": loading,
// no internet connection, or hidden).
class StockExchangeList final : public Behavior {
public:
    enum class Status { None, Loading, NoInternetConnection };

    StockExchangeList(StockExchangeListWindowBehavior& window, Node& content) : window_(window), content_(content) {}

    void Start() override;
    void OnDestroy() override { lifetime_.End(); }
    // Fills the list for the search text (blanks removed): at once when stocks are loaded,
    // otherwise after the network check and the download or the saved copy.
    void FillUserInterface(const std::string& text);
    // Shows every stock whose lower-case ticker or name contains the lower-case text.
    void FetchingCompleted(const std::string& text);
    void SetStatus(Status status);
    Status CurrentStatus() const { return status_; }
    std::size_t RowCount() const { return rows_.size(); }

    Text* textStatus = nullptr;

private:
    Routine WaitForStocks(std::string text, std::uint64_t fill);
    void DestroyRows();

    StockExchangeListWindowBehavior& window_;
    Node& content_;
    std::vector<Node*> rows_;
    Status status_ = Status::None;
    // Each fill gets a number; answers for an older fill are dropped.
    std::uint64_t fill_ = 0;
    bool filled_ = false;
    Lifetime lifetime_;
};

// The stock list window. Elements by name: "searchBar" (ending the edit searches),
// "textStatus", the rows, "buttonClose".
class StockExchangeListWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void FillUserInterface() override;
    // Refills the list with the search bar's text.
    void Search();
    // Opens the detail window on the stock (its place found by record equality, else by
    // ticker, else the first) and closes this window.
    void OpenStockExchangeWindow(const Stock& stock);

    const WindowEnvironment& WindowSetting() const { return Environment(); }

    InputField* searchBar = nullptr;
    StockExchangeList* list = nullptr;
};

Node& BuildStockExchangeListWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

}  // namespace bm::ui
