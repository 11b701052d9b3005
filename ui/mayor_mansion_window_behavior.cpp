/*
 * Shows the mansion's improvements one at a time and sells them. The list lives in the scene's
 * persistence and the window holds only an index into it, so paging changes the index and refills
 * the widgets. Buying takes two steps: BuyImprovement opens a yes/no dialog, and only
 * BuyImprovementConfirmed takes the money and marks the item as owned. BuildMayorMansionWindow
 * creates the widgets under the names that BindMansionWidgets later searches for, so both have to
 * change together.
 */
#include "ui/mayor_mansion_window_behavior.h"

#include "cityview/city_scene.h"
#include "economy/mansion_improvement.h"
#include "engine/game_error.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kTextHeight = 60.0f;
constexpr float kImageSize = 380.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kContentWidth = 760.0f;

}  // namespace

std::int32_t MayorMansionWindowBehavior::Count() const {
    return static_cast<std::int32_t>(scene_.Persistence().mansionImprovementItems.size());
}

// Points into the persistent list itself, so SetOwn on the result changes the stored item. Null
// for an empty list or an index outside it, which callers have to check.
MansionImprovement* MayorMansionWindowBehavior::Current() const {
    auto& items = scene_.Persistence().mansionImprovementItems;
    if (index < 0 || index >= static_cast<std::int32_t>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(index)];
}

void MayorMansionWindowBehavior::BindMansionWidgets() {
    // FillUserInterface comes through here on every refresh; without this guard each one would add
    // another listener, and a single tap on the arrow would then skip improvements.
    if (mansionBound_) return;
    mansionBound_ = true;
    Node& window = GetNode();
    const auto bind = [&window]<class T>(T*& field, std::string_view name) {
        // A field that is already set is kept. A name that isn't found leaves it null, which is
        // why the users of these fields test them.
        if (field != nullptr) return;
        if (Node* found = window.FindDescendant(name)) field = found->GetBehavior<T>();
    };
    bind(improvementTitle, "improvementTitle");
    bind(improvementPrice, "improvementPrice");
    bind(improvementImage, "improvementImage");
    bind(buyImprovement, "buyImprovement");
    if (buyImprovement != nullptr) buyImprovement->AddListener([this] { BuyImprovement(); });
    Button* next = nullptr;
    Button* back = nullptr;
    bind(next, "buttonNext");
    bind(back, "buttonBack");
    if (next != nullptr) next->AddListener([this] { Next(); });
    if (back != nullptr) back->AddListener([this] { Back(); });
}

void MayorMansionWindowBehavior::FillUserInterface() {
    // The base class fills its part first; the mansion's own widgets are bound on the first call.
    BuildingWindowBehavior::FillUserInterface();
    BindMansionWidgets();
    const MansionImprovement* item = Current();
    const TextSource& texts = Environment().Texts();
    // With nothing to show, the texts are emptied and buying is switched off, while the picture
    // stays as it was.
    if (item == nullptr) {
        if (improvementTitle != nullptr) improvementTitle->SetText("");
        if (improvementPrice != nullptr) improvementPrice->SetText("");
        if (buyImprovement != nullptr) buyImprovement->interactable = false;
        return;
    }
    if (improvementTitle != nullptr) improvementTitle->SetText(item->GetTranslatedName(scene_));
    if (improvementPrice != nullptr) improvementPrice->SetText(texts.FormatMoney(item->price, false));
    if (improvementImage != nullptr) improvementImage->picture = item->GetImage();
    if (buyImprovement != nullptr) {
        const bool owned = item->GetOwn();
        // An owned item stays visible, but its button is disabled and its caption says so.
        buyImprovement->interactable = !owned;
        if (Text* caption = buyImprovement->Caption()) {
            caption->SetText(texts.Translate(owned ? "OwnMansionImprovement" : "BuyMansionImprovement"));
        }
    }
}

void MayorMansionWindowBehavior::Next() {
    const std::int32_t count = Count();
    if (count == 0) return;
    // Wraps round at the end: with 3 items, index 2 goes to 0. The empty list is ruled out above,
    // as index 0 would not exist in it.
    index = index + 1 >= count ? 0 : index + 1;
    FillUserInterface();
}

void MayorMansionWindowBehavior::Back() {
    const std::int32_t count = Count();
    if (count == 0) return;
    // Wraps the other way: with 3 items, index 0 goes to 2.
    index = index - 1 < 0 ? count - 1 : index - 1;
    FillUserInterface();
}

// Only asks. The price in the message is informative; the balance is looked at after the
// confirmation.
void MayorMansionWindowBehavior::BuyImprovement() {
    const MansionImprovement* item = Current();
    if (item == nullptr || item->GetOwn()) return;
    const TextSource& texts = Environment().Texts();
    std::string message = texts.Translate("BuyMansionImprovementMessage");
    message = FillPlaceholder(message, item->GetTranslatedName(scene_), 1);
    message = FillPlaceholder(message, texts.FormatMoney(item->price, false), 2);
    const BehaviorHandle<BuildingWindowBehavior> self = Handle();
    auto* window = this;
    // Wraps an operation for the dialog, which may outlive this window. The handle is copied into
    // the callback and tested before the raw pointer is used; the pointer is kept beside it
    // because the handle knows only the base class, not the mansion's methods.
    const auto whileOpen = [self, window](void (MayorMansionWindowBehavior::*operation)()) {
        return [self, window, operation] {
            if (self.Get() != nullptr) (window->*operation)();
        };
    };
    // Closes a dialog left from an earlier tap while its handle is still held; the assignment at
    // the end replaces that handle.
    CloseDialog();
    TwoChoiceDialogBehavior& dialog = Environment().Windows().OpenTwoChoiceDialogWindow(
        texts.Translate("BuyMansionImprovementTitle"), message, texts.Translate("Yes"), texts.Translate("No"),
        whileOpen(&MayorMansionWindowBehavior::BuyImprovementConfirmed),
        whileOpen(&MayorMansionWindowBehavior::CloseDialog));
    dialogBehavior = dialog.Handle();
}

void MayorMansionWindowBehavior::BuyImprovementConfirmed() {
    // A confirmation tapped again while its dialog slides out buys nothing twice.
    const bool dialogShowing = dialogBehavior.Get() != nullptr && !dialogBehavior->IsClosing();
    CloseDialog();
    if (!dialogShowing) return;
    MansionImprovement* item = Current();
    if (item == nullptr || item->GetOwn()) return;
    GameAccess& game = Environment().Game();
    // A balance equal to the price is enough: 500 buys an item for 500. When it is short, nothing
    // has been changed yet.
    if (game.Money() < item->price) {
        Environment().Windows().OpenNoMoneyDialog(item->price);
        return;
    }
    game.SubtractMoney(item->price);
    item->SetOwn(true);
    // Refreshes the page so that the button shows the item as owned.
    FillUserInterface();
}

// Does nothing if the dialog is gone or already closing, so it can serve both as the "No" answer
// and as cleanup before another dialog.
void MayorMansionWindowBehavior::CloseDialog() {
    if (TwoChoiceDialogBehavior* dialog = dialogBehavior.Get()) {
        if (!dialog->IsClosing()) dialog->CloseWindow();
    }
}

Node& BuildMayorMansionWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    auto* scene = dynamic_cast<CityScene*>(&container.GetScene());
    // Checked before anything is created, so a wrong scene leaves no half-built window in the
    // container.
    if (scene == nullptr) throw GameError("The mayor's mansion window needs a city scene");
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kMayorMansionWindowName), texts.Translate("MayorMansion"));
    // Two text rows, the picture, the button and five gaps (above, below and three between): 120 +
    // 380 + 100 + 100 = 700. A new row has to be added here as well.
    const float height = kTextHeight * 2 + kImageSize + kButtonHeight + 5 * kPadding;
    skeleton.content.Ui().size.y = height;
    // One page centred in the window: title, picture between the two arrows, price, button.
    Panel& layout = AddWidget<Panel>(skeleton.content, "Layout", {});
    layout.blocksInput = false;
    layout.anchorMin = layout.anchorMax = {0.5f, 1.0f};
    layout.pivot = {0.5f, 1.0f};
    // Both anchors coincide, so this is the real size, hanging from the middle of the content's
    // top edge.
    layout.GetNode().Ui().size = {kContentWidth, height};
    Node& content = layout.GetNode();
    // Rows are counted from the top, but y points up. The title at top 20 with height 60 gets 700
    // - 20 - 60 = 620.
    const auto bottom = [height](float top, float rowHeight) { return height - top - rowHeight; };
    float top = kPadding;
    AddText(content, "improvementTitle", {kPadding, bottom(top, kTextHeight), kContentWidth - 2 * kPadding, kTextHeight},
            "", 36.0f, TextAlignment::MiddleCenter)
        .bold = true;
    top += kTextHeight + kPadding;
    const float imageY = bottom(top, kImageSize);
    // Centres the arrow, 100 high, on the picture: 220 + 190 - 50 = 360.
    AddTextButton(content, "buttonBack", {kPadding, imageY + kImageSize * 0.5f - 50.0f, 100.0f, 100.0f}, "<");
    AddWidget<Image>(content, "improvementImage",
                     {(kContentWidth - kImageSize) * 0.5f, imageY, kImageSize, kImageSize});
    AddTextButton(content, "buttonNext",
                  {kContentWidth - kPadding - 100.0f, imageY + kImageSize * 0.5f - 50.0f, 100.0f, 100.0f}, ">");
    top += kImageSize + kPadding;
    AddText(content, "improvementPrice", {kPadding, bottom(top, kTextHeight), kContentWidth - 2 * kPadding, kTextHeight},
            "", 32.0f, TextAlignment::MiddleCenter);
    top += kTextHeight + kPadding;
    // By now top is 580, so the button's lower edge lies at 700 - 580 - 100 = 20, exactly the last
    // gap.
    AddTextButton(content, "buyImprovement",
                  {(kContentWidth - 400.0f) * 0.5f, bottom(top, kButtonHeight), 400.0f, kButtonHeight},
                  texts.Translate("BuyMansionImprovement"));
    skeleton.window.AddBehavior<MayorMansionWindowBehavior>(environment, *scene);
    return skeleton.window;
}

}  // namespace bm::ui
