/*
 * Lets the player set how many shares of one stock to hold; the field takes the wanted total, not
 * the number to buy or sell. Typing and the plus and minus buttons both end in
 * UpdateUserInterface, which works out the difference to myShares and shows its fee and price.
 * ExecuteTransaction stores the new total, charges the cost once and closes the dialog, and
 * closing opens the stock's detail window again. Slide, camera lock and height fit come from
 * BuildingWindowBehavior, whose filling is replaced here.
 */
#include "ui/change_shares_dialog.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "features/stock_data.h"
#include "features/stock_trade.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/stock_exchange_parts.h"
#include "ui/stock_exchange_window.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kRowHeight = 64.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 90.0f;


}  // namespace

void ChangeSharesDialogBehavior::Bind() {
    // Start and FillUserInterface both come here, in either order; the flag keeps the value
    // listener from being added twice.
    if (bound_) return;
    bound_ = true;
    const Node& dialog = GetNode();
    inputShares = FindWidget<InputField>(dialog, "inputShares");
    textSharesLabel = FindWidget<Text>(dialog, "textSharesLabel");
    textShares = FindWidget<Text>(dialog, "textShares");
    textFee = FindWidget<Text>(dialog, "textFee");
    textPriceLabel = FindWidget<Text>(dialog, "textPriceLabel");
    textPrice = FindWidget<Text>(dialog, "textPrice");
    if (inputShares != nullptr)
        inputShares->AddValueChangedListener([this](const std::string&) { UpdateUserInterface(); });
}

void ChangeSharesDialogBehavior::Start() {
    Bind();
    // The base calls the overridden FillUserInterface, which sets the field back to the present
    // holding.
    BuildingWindowBehavior::Start();
    const Node& dialog = GetNode();
    BindButton(FindWidget<Button>(dialog, "buttonClose"), [this] { CloseWindow(); });
    BindButton(FindWidget<Button>(dialog, "buttonIncrease"), [this] { IncreaseNumberInputField(); });
    BindButton(FindWidget<Button>(dialog, "buttonDecrease"), [this] { DecreaseNumberInputField(); });
    BindButton(FindWidget<Button>(dialog, "buttonExecute"), [this] { ExecuteTransaction(); });
}

void ChangeSharesDialogBehavior::FillUserInterface() {
    Bind();
    // The holding from which every change is measured. It is a snapshot and does not follow the
    // field.
    myShares = stock.GetMyShares();
    if (inputShares != nullptr) inputShares->SetText(std::to_string(myShares));
    // Called directly as well, since without an input field there is no listener to do it.
    UpdateUserInterface();
}

std::int64_t ChangeSharesDialogBehavior::TransactionFee(std::int64_t sharesNumber) const {
    return stock_trade::TransactionFee(stock.currentStockPrice, sharesNumber);
}

std::int64_t ChangeSharesDialogBehavior::PurchasePrice(std::int64_t sharesNumber) const {
    return stock_trade::PurchasePrice(stock.currentStockPrice, sharesNumber);
}

std::int64_t ChangeSharesDialogBehavior::ParsedField() const {
    if (inputShares == nullptr) return myShares;
    // An entry that ParseField refuses counts as the present holding, so the change comes out as 0
    // instead of some half-read number.
    return stock_trade::ParseField(inputShares->GetText(), stock.shares).value_or(myShares);
}

std::int64_t ChangeSharesDialogBehavior::Change() const {
    // Positive to buy and negative to sell: with 30 held, a parsed 50 gives 20 and a parsed 10
    // gives -20.
    return stock_trade::SubtractSaturating(ParsedField(), myShares);
}

void ChangeSharesDialogBehavior::SetField(std::int64_t value) {
    if (inputShares == nullptr) return;
    // Typed by the game, so the listeners hear of it like a typed entry.
    inputShares->SetText(std::to_string(stock_trade::FieldValue(value, stock.shares)));
    inputShares->invalid = false;
    UpdateUserInterface();
}

void ChangeSharesDialogBehavior::UpdateUserInterface() {
    const TextSource& texts = Environment().Texts();
    const StockTexts numbers(GetScene());
    const std::int64_t change = Change();
    const std::int64_t cost = PurchasePrice(change);
    if (inputShares != nullptr) {
        // Marks an entry that is not being used; the figures below then belong to an unchanged
        // holding.
        inputShares->invalid = !stock_trade::ParseField(inputShares->GetText(), stock.shares).has_value();
    }
    // The sign only picks the wording, and the count is shown without it: -20 reads as 20 shares
    // to sell. A change of 0 takes the purchase wording.
    if (textSharesLabel != nullptr)
        textSharesLabel->SetText(texts.Translate(change < 0 ? "SharesToSell" : "SharesToPurchase"));
    if (textShares != nullptr) textShares->SetText(numbers.Number(stock_trade::AbsSaturating(change)));
    if (textFee != nullptr) textFee->SetText(numbers.Money(TransactionFee(change)));
    if (textPriceLabel != nullptr)
        textPriceLabel->SetText(texts.Translate(change < 0 ? "IncomeShares" : "PriceShares"));
    if (textPrice != nullptr) {
        textPrice->SetText(numbers.Money(cost));
        // Clears an earlier warning (back to the body text of the look); never turned red here.
        if (Environment().game != nullptr && Environment().Game().Money() >= cost) Themed(*textPrice, StyleSlot::TextBody);
    }
    AdaptAutoSizeElements();
}

void ChangeSharesDialogBehavior::IncreaseNumberInputField() {
    if (IsClosing()) return;
    const std::int64_t parsed = ParsedField();
    const std::int64_t candidate = stock_trade::AddSaturating(parsed, stock_trade::Step(parsed));
    // Without a game the money counts as 0, so the check below still has a number to work with.
    const std::int64_t money = Environment().game != nullptr ? Environment().Game().Money() : 0;
    // When the larger total is refused, the parsed value is written back. The number stays as it
    // was, and an unreadable entry is replaced by the present holding.
    SetField(stock_trade::CanAffordTotal(money, stock.currentStockPrice, candidate) ? candidate : parsed);
}

void ChangeSharesDialogBehavior::DecreaseNumberInputField() {
    if (IsClosing()) return;
    const std::int64_t parsed = ParsedField();
    // A lower total is not checked against the money here; ExecuteTransaction compares the cost in
    // any case.
    SetField(stock_trade::SubtractSaturating(parsed, stock_trade::Step(parsed)));
}

void ChangeSharesDialogBehavior::ExecuteTransaction() {
    // Once the dialog goes, a second tap must not charge again.
    if (IsClosing() || traded_) return;
    GameAccess& game = Environment().Game();
    const std::int64_t parsed = ParsedField();
    const std::int64_t cost = PurchasePrice(Change());
    // A cost equal to the money passes. A refusal only colours the price and leaves traded_ false,
    // so the player can enter another number and try again.
    if (game.Money() < cost) {
        if (textPrice != nullptr) Fixed(*textPrice, Colors::ColorNegative());
        return;
    }
    // Stored before any money moves, because storing can fail; returning from here then needs no
    // refund.
    if (!stock.SetMyShares(parsed)) {
        GetScene().GetLog().Error("The holding of " + stock.shortName +
                                  " is stored with another type and was not changed; nothing was paid");
        if (textPrice != nullptr) Fixed(*textPrice, Colors::ColorNegative());
        return;
    }
    // Set only once the holding is stored, so a failed attempt can be repeated, but a finished
    // trade cannot.
    traded_ = true;
    game.SubtractMoney(cost);
    CloseWindow();
    // The trade stands even when the scene has no city; only the achievement is left out.
    if (CityScene* city = FindCityScene(GetScene())) city->Hub().UnlockAndRevealAchievement(kShareholderAchievement);
}

void ChangeSharesDialogBehavior::CloseWindow() {
    // A second call would open another detail window, so a dialog that is already closing is left
    // alone.
    if (IsClosing()) return;
    BuildingWindowBehavior::CloseWindow();
    StockData* data = FindStockData(GetScene());
    // Without loaded data the stock's index cannot be looked up, so the dialog closes and no
    // detail window follows.
    if (data == nullptr || data->NotLoaded()) return;
    OpenStockExchangeDetailWindow(Environment().Windows(), data->IndexOfTicker(stock.shortName));
    Environment().SetCameraLocked(false);
}

ChangeSharesDialogBehavior& OpenChangeSharesDialog(WindowManager& windows, const Stock& stock) {
    const WindowEnvironment& environment = windows.Environment();
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(windows.Container(), std::string(kChangeSharesDialogName),
                                                  texts.Translate("StockChangeShares") + ": " + stock.shortName);
    // A dialog in the middle of the screen rather than a full window.
    Node& dialog = skeleton.window;
    if (Widget* frame = WidgetOf(dialog)) {
        frame->anchorMin = {0.0f, 0.5f};
        frame->anchorMax = {1.0f, 0.5f};
        frame->pivot = {0.5f, 1.0f};
    }
    // Both vertical anchors lie at half height, so the offsets make the dialog 800 high, from 400
    // below the middle to 400 above it, with 40 free at each side.
    SetOffsets(dialog, {40.0f, -400.0f}, {-40.0f, 400.0f});

    Node& content = skeleton.content;
    // Gives 256 + 220 + 40 = 516. As that is less than 800 - 65, the height fit in Start brings
    // the dialog down to 581 while adaptWindowSize is set.
    const float height = 4 * kRowHeight + 2 * (kButtonHeight + kPadding) + 2 * kPadding;
    content.Ui().size.y = height;
    const auto bottom = [height](float top, float rowHeight) { return height - top - rowHeight; };
    const float fieldY = bottom(kPadding, kButtonHeight);
    AddTextButton(content, "buttonDecrease", {kPadding, fieldY, 120.0f, kButtonHeight}, "-");
    InputField& input = AddWidget<InputField>(content, "inputShares", {160.0f, fieldY, 560.0f, kButtonHeight});
    // Enough for any 64-bit number, whose longest form is a minus sign and 19 digits.
    input.characterLimit = 20;
    AddTextButton(content, "buttonIncrease", {740.0f, fieldY, 120.0f, kButtonHeight}, "+");

    std::vector<Text*> autoSize;
    // Each pair holds the name of the value first and that of its label second; Bind looks for
    // these names.
    const char* const rows[][2] = {
        {"textShares", "textSharesLabel"}, {"textFee", "textFeeLabel"}, {"textPrice", "textPriceLabel"}};
    const float rowsTop = 2 * kPadding + kButtonHeight;
    // Only the fee row gets its label here. The other two depend on buying or selling and are
    // written by UpdateUserInterface.
    for (int i = 0; i < 3; ++i) {
        Text& label = AddAutoSizeLabel(content, rows[i][1], rowsTop + static_cast<float>(i) * kRowHeight, kRowHeight,
                                       i == 1 ? texts.Translate("TransactionFee") : std::string(), "");
        if (Node* value = label.GetNode().FindChild("Value")) value->SetName(rows[i][0]);
        autoSize.push_back(&label);
    }
    // Starts 130 + 192 + 20 = 342 from the top, which gives y = 516 - 342 - 90 = 84.
    AddTextButton(content, "buttonExecute",
                  {kPadding, bottom(rowsTop + 3 * kRowHeight + kPadding, kButtonHeight), 840.0f, kButtonHeight},
                  texts.Translate("StockExecute"));

    auto& behavior = dialog.AddBehavior<ChangeSharesDialogBehavior>(environment, stock);
    // Handed over before the filling, whose last step adapts these elements.
    behavior.autoSizeElements = std::move(autoSize);
    // Bind searches only once, so this has to come after all widgets have been added.
    behavior.FillUserInterface();
    return behavior;
}

}  // namespace bm::ui
