#pragma once

#include "features/stock.h"
#include "ui/building_window_behavior.h"

#include <cstdint>
#include <optional>

namespace bm::ui {

// The dialog that changes a holding. Its number field ("inputShares") holds the holding the
// player wants after the trade; the change is that minus the holding read when the dialog was
// filled. Elements by name: "inputShares", "buttonIncrease", "buttonDecrease",
// "buttonExecute", "buttonClose", "textSharesLabel", "textShares", "textFee", "textPriceLabel",
// "textPrice".
//
// A dialog that is closing takes no trade: a second Execute while it slides out changes
// nothing (the change was taken against the holding read at filling time).
class ChangeSharesDialogBehavior final : public BuildingWindowBehavior {
public:
    ChangeSharesDialogBehavior(const WindowEnvironment& environment, Stock shown)
        : BuildingWindowBehavior(environment), stock(std::move(shown)) {}

    void Start() override;
    void FillUserInterface() override;
    void UpdateUserInterface();
    void IncreaseNumberInputField();
    void DecreaseNumberInputField();
    void ExecuteTransaction();
    // Slides out, opens the detail window on the dialog's stock again and unlocks the camera.
    void CloseWindow();

    std::int64_t TransactionFee(std::int64_t sharesNumber) const;
    std::int64_t PurchasePrice(std::int64_t sharesNumber) const;

    Stock stock;
    std::int64_t myShares = 0;

    InputField* inputShares = nullptr;
    Text* textSharesLabel = nullptr;
    Text* textShares = nullptr;
    Text* textFee = nullptr;
    Text* textPriceLabel = nullptr;
    Text* textPrice = nullptr;

private:
    void Bind();
    // The parsed field; a text that is no whole number counts as the holding (no change).
    std::int64_t ParsedField() const;
    std::int64_t Change() const;
    void SetField(std::int64_t value);

    bool bound_ = false;
    bool traded_ = false;
};

// Creates the dialog in the container with a copy of the stock and fills it.
ChangeSharesDialogBehavior& OpenChangeSharesDialog(WindowManager& windows, const Stock& stock);

}  // namespace bm::ui
