#pragma once

#include "engine/behavior.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bm {
struct Stock;
}

namespace bm::ui {

class StockExchangeWindowBehavior;

// The detail content: one stock of the list, by place (`index`). A list replaced while the
// window is open (a download finishing) is searched for the shown ticker, else its first stock
// is shown; an empty list closes the window. The view never reads outside the list.
class StockView final : public Behavior {
public:
    StockView(StockExchangeWindowBehavior& window, const WindowEnvironment& environment)
        : window_(window), environment_(environment) {}

    void Start() override { FillUserInterface(); }
    // Refills when the list was replaced.
    void Update(double deltaSeconds) override;

    void FillUserInterface();
    void NextStock();
    void PreviousStock();
    void OpenChangeSharesDialog();
    // The quote page in the browser: the configured site + "/quote/" + the ticker.
    void SeeMoreInformation();

    std::size_t index = 0;

    Text* textShortName = nullptr;
    Text* textName = nullptr;
    Text* textChangeToday = nullptr;
    Text* textPriceChange = nullptr;
    Text* textPrice = nullptr;
    Text* textCompanyValue = nullptr;
    Text* textTotalShares = nullptr;
    Text* textMyShares = nullptr;

private:
    // The shown stock after checking the place against the list; null (and the window closing)
    // when the list is empty.
    const Stock* Resolve();

    StockExchangeWindowBehavior& window_;
    WindowEnvironment environment_;
    std::string ticker_;
    std::uint64_t revision_ = 0;
};

// The detail window. Elements by name: "textShortName", "textName", "textChangeToday",
// "textPriceChange", "textPrice", "textCompanyValue", "textTotalShares", "textMyShares",
// "buttonPrevious", "buttonNext", "buttonChangeShares", "buttonMoreInformation", "buttonClose".
class StockExchangeWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void Start() override;
    void FillUserInterface() override;
    // Closes the window and, when asked, opens the stock list again through the city view.
    void CloseWindow(bool openStockExchangeList);
    void CloseWindow() { CloseWindow(true); }
    // The framework's close, which opens nothing (before the change-shares dialog).
    void CloseWithoutList() { BuildingWindowBehavior::CloseWindow(); }

    StockView* view = nullptr;
};

Node& BuildStockExchangeWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
// The detail window on the stock at that place, through the window manager; null when it did
// not open.
StockView* OpenStockExchangeDetailWindow(WindowManager& windows, std::size_t index);

}  // namespace bm::ui
