// Upgrading and demolishing from a building's window: each asks first, then pays (or not)
// through the game's operations and closes the window with its dialogs.
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/building_window_behavior.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"

#include <exception>

namespace bm::ui {

// A dialog that is gone or already sliding out does not count, so it never blocks the opening of
// the next one.
bool BuildingWindowBehavior::Showing(const DialogHandle& dialog) {
    const TwoChoiceDialogBehavior* shown = dialog.Get();
    return shown != nullptr && !shown->IsClosing();
}

// Does nothing for a dialog that is gone or closing, so callers need not check first.
void BuildingWindowBehavior::Close(const DialogHandle& dialog) {
    if (Showing(dialog)) dialog.Get()->CloseWindow();
}

// The dialog can outlive this window, so the action carries the window's life token and tests it
// before it touches the window. The dialog comes as a shared pointer because the action has to be
// built before the dialog exists.
std::function<void()> BuildingWindowBehavior::WindowAction(void (BuildingWindowBehavior::*operation)(),
                                                           std::shared_ptr<DialogHandle> dialog) {
    return [this, alive = lifetime_.Token(), operation, dialog] {
        if (*alive) {
            (this->*operation)();
        } else {
            Close(*dialog);
        }
    };
}

void BuildingWindowBehavior::Upgrade() {
    if (IsClosing() || Showing(upgradeConfirmationDialog) || Showing(noSpaceForUpgradeDialog)) return;
    const UpgradeFacts upgrade = environment_.GetUpgradeFacts(plotId);
    if (upgrade.atMaximumLevel) return;
    const TextSource& texts = environment_.Texts();
    WindowManager& windows = environment_.Windows();
    // Empty until the dialog is open. Both button actions hold this same pointer, so they see the
    // handle that is assigned after the opening.
    auto dialog = std::make_shared<DialogHandle>();
    if (upgrade.nextLevelFitsPlot) {
        const std::string message =
            FillPlaceholder(texts.Translate("UpgradeBuildingMessage"), texts.FormatMoney(upgrade.price, false), 0);
        TwoChoiceDialogBehavior& opened = windows.OpenTwoChoiceDialogWindow(
            texts.Translate("UpgradeBuildingTitle"), message, texts.Translate("Yes"), texts.Translate("No"),
            WindowAction(&BuildingWindowBehavior::UpgradeConfirmed, dialog),
            WindowAction(&BuildingWindowBehavior::CloseUpgradeConfirmationDialog, dialog));
        *dialog = opened.Handle();
        upgradeConfirmationDialog = *dialog;
    } else {
        TwoChoiceDialogBehavior& opened = windows.OpenTwoChoiceDialogWindow(
            texts.Translate("UpgradeBuildingNoSpaceTitle"), texts.Translate("UpgradeBuildingNoSpaceMessage"),
            texts.Translate("UpgradeBuildingNoSpaceButton"), "",
            WindowAction(&BuildingWindowBehavior::CloseNoSpaceForUpgradeDialog, dialog), {});
        *dialog = opened.Handle();
        noSpaceForUpgradeDialog = *dialog;
    }
}

void BuildingWindowBehavior::UpgradeConfirmed() {
    // Confirmed already, or the window was closed under its dialog: nothing more to buy.
    if (purchaseDone_ || IsClosing()) {
        CloseUpgradeConfirmationDialog();
        return;
    }
    // Level and price are read again rather than taken from the dialog's text, as they may have
    // changed while it was up.
    const UpgradeFacts upgrade = environment_.GetUpgradeFacts(plotId);
    // At the highest level the next price reads 0: confirming must not give a level away.
    if (upgrade.atMaximumLevel) {
        CloseUpgradeConfirmationDialog();
        return;
    }
    GameAccess& game = environment_.Game();
    WindowManager& windows = environment_.Windows();
    // Money equal to the price is enough. When it falls short, purchaseDone_ stays false and the
    // confirmation stays open, so the player can confirm again later.
    if (game.Money() < upgrade.price) {
        windows.OpenNoMoneyDialog(upgrade.price);
        return;
    }
    // Set before paying, so another confirmation during the closing slide ends at the first check.
    purchaseDone_ = true;
    game.SubtractMoney(upgrade.price);
    // The price is taken first and given back if the upgrade throws: 1000 with a price of 300 goes
    // to 700 and back to 1000. The windows close and the building's window is opened again in
    // either case.
    try {
        game.UpgradeBuilding(plotId);
    } catch (const std::exception& error) {
        game.AddMoney(upgrade.price);
        GetScene().GetLog().Error("The upgrade of " + plotId + " failed, its price is refunded", error);
    }
    // Collected before anything closes. The tokens are shared pointers, so they can still be asked
    // once the window and its dialog are gone.
    const std::vector<std::shared_ptr<const bool>> closing{lifetime_.Token(), upgradeConfirmationDialog.Token()};
    CloseAllWindows();
    // The window comes back once this one and its dialog are gone: until then they still
    // count as open and a guarded opening would be refused.
    windows.RunWhenGone(closing, [&game, &windows, plotId = plotId] {
        // This window no longer exists when this runs, which is why the capture holds a copy of
        // plotId and not the window itself. The game and the window manager are held by reference
        // and must outlive the wait.
        try {
            game.OpenDefaultWindow(plotId, false);
        } catch (const std::exception& error) {
            windows.GetScene().GetLog().Error(error);
        }
    });
}

void BuildingWindowBehavior::DemolishBuilding() {
    // The no-space dialog is not checked here, so demolition can be asked for while that message
    // is up.
    if (IsClosing() || Showing(demolitionConfirmationDialog)) return;
    const TextSource& texts = environment_.Texts();
    auto dialog = std::make_shared<DialogHandle>();
    TwoChoiceDialogBehavior& opened = environment_.Windows().OpenTwoChoiceDialogWindow(
        texts.Translate("DemolishBuildingTitle"), texts.Translate("DemolishBuildingMessage"), texts.Translate("Yes"),
        texts.Translate("No"), WindowAction(&BuildingWindowBehavior::DemolitionConfirmed, dialog),
        WindowAction(&BuildingWindowBehavior::CloseDemolitionConfirmationDialog, dialog));
    *dialog = opened.Handle();
    demolitionConfirmationDialog = *dialog;
}

void BuildingWindowBehavior::DemolitionConfirmed() {
    // A confirmation that comes too late only closes its dialog. The flag is shared with the
    // upgrade, so a window that has upgraded cannot demolish as well.
    if (purchaseDone_ || IsClosing()) {
        CloseDemolitionConfirmationDialog();
        return;
    }
    purchaseDone_ = true;
    // Derived windows get their turn while the building still exists; after the next line its
    // record can no longer be relied on.
    BeforeDemolition();
    environment_.Game().DemolishBuilding(plotId);
    CloseAllWindows();
}

// The dialogs go first, while the handles kept in this window are surely still there. CloseWindow
// is virtual, so a derived window's own closing rule runs too.
void BuildingWindowBehavior::CloseAllWindows() {
    CloseUpgradeConfirmationDialog();
    CloseDemolitionConfirmationDialog();
    CloseWindow();
}

void BuildingWindowBehavior::CloseUpgradeConfirmationDialog() {
    Close(upgradeConfirmationDialog);
}

void BuildingWindowBehavior::CloseDemolitionConfirmationDialog() {
    Close(demolitionConfirmationDialog);
}

void BuildingWindowBehavior::CloseNoSpaceForUpgradeDialog() {
    Close(noSpaceForUpgradeDialog);
}

}  // namespace bm::ui
