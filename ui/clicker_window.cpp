/*
 * Builds the clicker window and runs the two pages behind its tabs. The window builder hands the
 * tab holder one factory per page, and the holder destroys the page shown before it calls the next
 * factory, so a clicking page starts with a fresh tap count and fresh timers. The clicking page
 * sends taps and purchases to its Clicker and repaints its counters from it after a tap, after a
 * purchase and once a second. A purchase runs from the button through a two-choice dialog to a
 * confirmed handler that checks the money again. Builder and behavior meet only through node
 * names, so a name changed on one side leaves a null pointer on the other.
 */
#include "ui/clicker_window.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "platform/audio.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/opportunities_list.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <exception>
#include <string>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kTabHeight = 90.0f;
constexpr float kPageHeight = 900.0f;
constexpr float kColumnWidth = 1000.0f;
constexpr float kTapSize = 380.0f;
constexpr float kButtonHeight = 110.0f;

// Places the widget centred horizontally, `top` below its parent's top edge, `centre` right
// of the middle: the page keeps its shape in any window width.
template <class T>
T& TopCentred(T& widget, float centre, float top, float width, float height) {
    // Both anchors sit on one point, the middle of the parent's top edge, so the size is absolute
    // and does not stretch with the parent. Positions grow upwards, hence the minus: a top of 20
    // becomes y = -20.
    widget.anchorMin = widget.anchorMax = {0.5f, 1.0f};
    widget.pivot = {0.5f, 1.0f};
    widget.GetNode().Ui().position = {centre, -top};
    widget.GetNode().Ui().size = {width, height};
    return widget;
}

Button& AddTab(Node& parent, std::string name, float centre, std::string caption) {
    Button& tab = TopCentred(AddTextButton(parent, std::move(name), {}, std::move(caption)), centre, kPadding,
                             (kColumnWidth - kPadding) / 2, kTabHeight);
    Themed(tab, StyleSlot::AccentColor);
    // SelectItem looks this bar up by its name to mark the chosen tab; under another name it would
    // no longer follow the choice.
    Image& bar = AddWidget<Image>(tab.GetNode(), "Selected", {0.0f, 0.0f, 0.0f, 8.0f});
    bar.anchorMax = {1.0f, 0.0f};
    bar.color = Color::White();
    return tab;
}

// Gives null when the node is missing or carries no Text, and the users of the counters test for
// that before they write.
Text* FindText(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<Text>();
}

Button* FindButton(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<Button>();
}

// The clicking page as the last child of the holder: counters above, the tap target in the
// middle, the two purchases below.
Node& BuildClickingPage(Node& holder, CityScene& scene, const WindowEnvironment& environment) {
    Panel& page = AddWidget<Panel>(holder, std::string(kClickingPageName), {});
    page.blocksInput = false;
    Stretch(page.GetNode());
    Node& node = page.GetNode();
    TopCentred(AddText(node, "moneyCounter", {}, "", 48.0f, TextAlignment::MiddleCenter), 0.0f, 20.0f, kColumnWidth,
               70.0f)
        .bold = true;
    TopCentred(AddText(node, "multiplierCounter", {}, "", 30.0f, TextAlignment::MiddleCenter), 0.0f, 95.0f,
               kColumnWidth, 50.0f);
    TopCentred(AddText(node, "boosterCounter", {}, "", 30.0f, TextAlignment::MiddleCenter, Colors::ColorPositive()), 0.0f,
               145.0f, kColumnWidth, 50.0f);
    Button& tap = TopCentred(AddWidget<Button>(node, "buttonTap", {}), 0.0f, 210.0f, kTapSize, kTapSize);
    // The button's own face is clear, so what shows is the coin image stretched over its whole
    // area.
    tap.colors.normalColor = Color::Clear();
    Image& coin = AddWidget<Image>(tap.GetNode(), "Image", {}, "Images/Clicker/Coin");
    Stretch(coin.GetNode());
    const float half = (kColumnWidth - kPadding) / 2;
    // The tap target ends at 210 + 380 = 590 and the purchases begin at 240 + 380 = 620, which
    // leaves a gap of 30. A change of kTapSize moves them along.
    const float buttonsTop = 240.0f + kTapSize;
    Button& multiplier = TopCentred(AddTextButton(node, "buttonIncreaseMultiplier", {}, ""),
                                    -(half + kPadding) / 2, buttonsTop, half, kButtonHeight);
    multiplier.Caption()->wrap = true;
    Button& booster =
        TopCentred(AddTextButton(node, "buttonBuyBooster", {}, ""), (half + kPadding) / 2, buttonsTop, half, kButtonHeight);
    Fixed(booster, Colors::ColorPositive());
    booster.Caption()->wrap = true;
    // Added after the widgets, because Start finds them by name below this node and a widget not
    // yet built would stay null.
    node.AddBehavior<ClickerBehavior>(scene, environment);
    return node;
}

}  // namespace

CityScene& CityOf(const Behavior& behavior) {
    // The pointer form of the cast gives null for another kind of scene, so the failure can be
    // reported as a GameError that says what is needed.
    if (auto* city = dynamic_cast<CityScene*>(&behavior.GetScene())) return *city;
    throw GameError("The interface of the city needs a city scene");
}

// ------------------------------------------------------------------------------ tab holder

void ClickerContentContainer::Start() {
    // The buttons and factories must be set before this runs: a null button gets no listener, and
    // without its button or factory the first page is not created.
    if (buttonClicking != nullptr) buttonClicking->AddListener([this] { SelectClicking(); });
    if (buttonOpportunities != nullptr) buttonOpportunities->AddListener([this] { SelectOpportunities(); });
    SelectClicking();
}

void ClickerContentContainer::SelectClicking() {
    // An empty factory must not be called, since std::function would throw std::bad_function_call;
    // the page shown simply stays.
    if (itemClicking && buttonClicking != nullptr) SelectItem(itemClicking, *buttonClicking);
}

void ClickerContentContainer::SelectOpportunities() {
    if (itemOpportunities && buttonOpportunities != nullptr) SelectItem(itemOpportunities, *buttonOpportunities);
}

// There is no test for the tab already chosen, so tapping it again also destroys its page and
// builds a new one. On the clicking page that sets the tap count back to 0 and starts the rhythm
// watch over.
void ClickerContentContainer::SelectItem(const ClickerPageFactory& page, Button& button) {
    if (pageShown_ != nullptr) pageShown_->Destroy();
    pageShown_ = &page(GetNode());
    for (Button* tab : {buttonClicking, buttonOpportunities}) {
        if (tab == nullptr) continue;
        if (Node* bar = tab->GetNode().FindChild("Selected")) {
            // Comparing addresses switches one bar on and the other off in the same pass: with the
            // clicking tab chosen, the loop sets true and then false.
            if (auto* image = bar->GetBehavior<Image>()) image->enabled = tab == &button;
        }
    }
}

// ---------------------------------------------------------------------------- clicking page

ClickerBehavior::ClickerBehavior(CityScene& scene, const WindowEnvironment& environment)
    : scene_(scene), environment_(environment), clicker_(scene) {}

void ClickerBehavior::Start() {
    const Node& page = GetNode();
    // The lookups come before the listeners and the first fill, as both skip widgets whose
    // pointers are still null.
    moneyCounter = FindText(page, "moneyCounter");
    multiplierCounter = FindText(page, "multiplierCounter");
    boosterCounter = FindText(page, "boosterCounter");
    buttonIncreaseMultiplier = FindButton(page, "buttonIncreaseMultiplier");
    buttonBuyBooster = FindButton(page, "buttonBuyBooster");
    buttonTap = FindButton(page, "buttonTap");
    if (buttonTap != nullptr) buttonTap->AddListener([this] { IncreaseMoney(); });
    if (buttonIncreaseMultiplier != nullptr) buttonIncreaseMultiplier->AddListener([this] { IncreaseMultiplier(); });
    if (buttonBuyBooster != nullptr) buttonBuyBooster->AddListener([this] { BuyBooster(); });
    // This tick makes the booster's remaining time run down on screen even when nobody taps.
    scene_.GetScheduler().Repeat(&GetNode(), 1.0, 1.0, [this] { BackgroundProcess(); });
    // The counters and purchase captions were built with empty texts, so they are filled now
    // instead of waiting for the first tick.
    FillUserInterface();
    scene_.GetScheduler().Start(&GetNode(), WatchTapRhythm());
}

void ClickerBehavior::OnDestroy() {
    // The token is ended before the dialog is closed, so a dialog action that still fires from
    // here on finds the page gone and does nothing.
    lifetime_.End();
    // A confirmation left behind by a page that went has nothing to buy for any more.
    if (ConfirmationShowing()) confirmationDialog.Get()->CloseWindow();
}

void ClickerBehavior::IncreaseMoney() {
    clicker_.IncreaseMoney();
    FillUserInterface();
    // The sound is optional: without a SoundEffects service the tap still pays and still counts.
    if (auto* sounds = scene_.GetServices().Find<SoundEffects>()) sounds->Play(std::string(kTapSoundPath));
    // Counts taps, not money, for WatchTapRhythm. It is not set back between spans, because the
    // watch works with differences.
    ++clicks;
}

bool ClickerBehavior::ConfirmationShowing() const {
    const TwoChoiceDialogBehavior* dialog = confirmationDialog.Get();
    // A dialog that is already closing counts as gone, so the next purchase need not wait until it
    // has disappeared.
    return dialog != nullptr && !dialog->IsClosing();
}

bool ClickerBehavior::PurchaseBlocked() const {
    if (ConfirmationShowing()) return true;
    // A question of another clicker window (opened beside this one) is still waiting.
    for (const auto& child : environment_.Windows().Container().Children()) {
        // A destroyed node can still stand in the container's list, so that is tested before its
        // behavior is asked for.
        const auto* dialog = child->IsDestroyed() ? nullptr : child->GetBehavior<TwoChoiceDialogBehavior>();
        if (dialog != nullptr && !dialog->IsClosing()) return true;
    }
    return false;
}

std::function<void()> ClickerBehavior::PageAction(void (ClickerBehavior::*operation)()) {
    // The dialog lives in the window container and can outlast this page. The lambda therefore
    // holds its own copy of the token and touches the page only after the token reads true.
    return [this, alive = lifetime_.Token(), operation] {
        if (*alive) (this->*operation)();
    };
}

void ClickerBehavior::IncreaseMultiplier() {
    if (PurchaseBlocked() || clicker_.MultiplierAtMaximum()) return;
    // Read once, so that the check, the no-money dialog and the question all speak of the same
    // price.
    const std::int64_t price = clicker_.PriceIncreaseMultiplier();
    WindowManager& windows = environment_.Windows();
    // Having exactly the price is enough: with 500 in hand and a price of 500 the question is
    // asked, with 499 the no-money dialog opens.
    if (clicker_.Money() < price) {
        windows.OpenNoMoneyDialog(price);
        return;
    }
    const TextSource& texts = environment_.Texts();
    std::string message = texts.Translate("IncreaseMultiplierMessage");
    // This message numbers its values 1 for the new multiplier and 2 for the price, while the
    // texts with a single value use 0. The numbers must agree with the translated texts.
    FillPlaceholderInPlace(message, "x" + std::to_string(Clicker::NewMultiplier(clicker_.Multiplier())), 1);
    FillPlaceholderInPlace(message, texts.FormatMoney(price, false), 2);
    confirmationDialog = windows
                             .OpenTwoChoiceDialogWindow(texts.Translate("IncreaseMultiplierTitle"), message,
                                                        texts.Translate("Yes"), texts.Translate("No"),
                                                        PageAction(&ClickerBehavior::IncreaseMultiplierConfirmed),
                                                        PageAction(&ClickerBehavior::CloseConfirmationDialog))
                             .Handle();
}

void ClickerBehavior::IncreaseMultiplierConfirmed() {
    // Taken before the attempt, so a refusal names the price at which the purchase was tried.
    const std::int64_t price = clicker_.PriceIncreaseMultiplier();
    // A false result covers both too little money and a multiplier already at its maximum; only
    // the first calls for the no-money dialog.
    const bool paid = clicker_.IncreaseMultiplier();
    CloseConfirmationDialog();
    // Wages or other purchases may have taken the money since the question was asked.
    if (!paid && !clicker_.MultiplierAtMaximum()) environment_.Windows().OpenNoMoneyDialog(price);
    FillUserInterface();
}

void ClickerBehavior::BuyBooster() {
    // No maximum is tested here as it is for the multiplier, so a running booster does not keep
    // the question from being asked.
    if (PurchaseBlocked()) return;
    const std::int64_t price = clicker_.PriceBooster();
    WindowManager& windows = environment_.Windows();
    if (clicker_.Money() < price) {
        windows.OpenNoMoneyDialog(price);
        return;
    }
    const TextSource& texts = environment_.Texts();
    const std::string message = FillPlaceholder(texts.Translate("BuyBoosterMessage"), texts.FormatMoney(price, false), 0);
    confirmationDialog = windows
                             .OpenTwoChoiceDialogWindow(texts.Translate("BuyBoosterTitle"), message,
                                                        texts.Translate("Yes"), texts.Translate("No"),
                                                        PageAction(&ClickerBehavior::BuyBoosterConfirmed),
                                                        PageAction(&ClickerBehavior::CloseConfirmationDialog))
                             .Handle();
}

void ClickerBehavior::BuyBoosterConfirmed() {
    const std::int64_t price = clicker_.PriceBooster();
    const bool paid = clicker_.BuyBooster();
    // The question is closed before a no-money dialog can open, so the two do not stand on top of
    // each other.
    CloseConfirmationDialog();
    if (!paid) environment_.Windows().OpenNoMoneyDialog(price);
    FillUserInterface();
}

void ClickerBehavior::CloseConfirmationDialog() {
    // Serves as the No action and as the clean-up after Yes. A dialog already closing is not
    // closed a second time, but the handle is let go in either case.
    if (ConfirmationShowing()) confirmationDialog.Get()->CloseWindow();
    confirmationDialog.Reset();
}

void ClickerBehavior::FillUserInterface() {
    const TextSource& texts = environment_.Texts();
    // Read once, so that the button and the counter below cannot disagree within one repaint.
    const std::int32_t multiplier = clicker_.Multiplier();
    if (moneyCounter != nullptr) moneyCounter->SetText(texts.FormatMoney(clicker_.Money(), false));
    if (buttonIncreaseMultiplier != nullptr) {
        Text* caption = buttonIncreaseMultiplier->Caption();
        if (multiplier < Clicker::kMaxMultiplier) {
            if (caption != nullptr) {
                caption->SetText(FillPlaceholder(texts.Translate("IncreaseMultiplier"),
                                                 texts.FormatMoney(clicker_.PriceIncreaseMultiplier(), false), 0));
            }
        } else {
            // Nothing here switches the button on again, so the page relies on the multiplier not
            // falling while it is shown.
            buttonIncreaseMultiplier->interactable = false;
            if (caption != nullptr) {
                caption->SetText(
                    FillPlaceholder(texts.Translate("IncreaseMultiplier"), texts.Translate("MultiplierMax"), 0));
            }
        }
    }
    if (buttonBuyBooster != nullptr) {
        if (Text* caption = buttonBuyBooster->Caption()) {
            caption->SetText(
                FillPlaceholder(texts.Translate("BuyBooster"), texts.FormatMoney(clicker_.PriceBooster(), false), 0));
        }
    }
    if (multiplierCounter != nullptr) {
        multiplierCounter->SetText(
            FillPlaceholder(texts.Translate("MultiplierCounter"), "x" + std::to_string(multiplier), 0));
    }
    if (boosterCounter != nullptr) {
        // Without a running booster the text is emptied, or the last remaining time would stay on
        // screen.
        boosterCounter->SetText(
            clicker_.BoosterActivated()
                ? FillPlaceholder(texts.Translate("BoosterTimeRemaining"),
                                  texts.ConvertSecondsToTime(clicker_.BoosterTimeLeft(), true, 4), 0)
                : std::string());
    }
}

void ClickerBehavior::BackgroundProcess() {
    // The clicker advances first, so the repaint shows the state after this tick and not the one
    // before it.
    clicker_.BackgroundProcess();
    FillUserInterface();
}

void ClickerBehavior::CloseClickerWindow() {
    // The page sits inside the tab holder and the window's content, so the window is found by
    // climbing the parents. Outside a clicker window the climb ends at the root and nothing
    // closes.
    for (Node* node = GetNode().Parent(); node != nullptr; node = node->Parent()) {
        if (auto* window = node->GetBehavior<ClickerWindowBehavior>()) {
            window->CloseWindow();
            return;
        }
    }
}

Routine ClickerBehavior::WatchTapRhythm() {
    // Three spans with the same number of taps look like a machine (or nobody) tapping.
    // The spans are counted from the next frame on, so each of them holds the same frames.
    co_await WaitSeconds{0};
    // One round takes 3 x 10 seconds of counting and a 20 second pause, 50 in all; taps during the
    // pause are not compared.
    while (true) {
        const std::int64_t s1 = clicks;
        co_await WaitSeconds{kRhythmSpanSeconds};
        const std::int64_t d1 = clicks - s1;
        const std::int64_t s2 = clicks;
        co_await WaitSeconds{kRhythmSpanSeconds};
        const std::int64_t d2 = clicks - s2;
        const std::int64_t s3 = clicks;
        co_await WaitSeconds{kRhythmSpanSeconds};
        const std::int64_t d3 = clicks - s3;
        // Taps of 40, 40 and 40 close the window, while 40, 41 and 40 let the watch go on. An idle
        // page gives 0, 0 and 0 and is closed as well, after about 30 seconds.
        if (d1 == d2 && d2 == d3) {
            CloseClickerWindow();
            co_return;
        }
        co_await WaitSeconds{kRhythmPauseSeconds};
    }
}

// ---------------------------------------------------------------------------------- template

Node& BuildOpportunitiesPage(Node& holder, const WindowEnvironment& environment) {
    Panel& page = AddWidget<Panel>(holder, std::string(kOpportunitiesPageName), {});
    page.blocksInput = false;
    Stretch(page.GetNode());
    BuildOpportunitiesList(page.GetNode(), environment);
    return page.GetNode();
}

Node& BuildClickerWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kClickerWindowName), texts.Translate("ClickerBuilding"));
    // 90 + 20 + 900 = 1010: the tab row with its padding and then the page.
    skeleton.content.Ui().size.y = kTabHeight + kPadding + kPageHeight;
    // The centres lie at -255 and 255 and a tab is 490 wide, so the tabs cover -500 to -10 and 10
    // to 500, with kPadding between them.
    const float tabCentre = (kColumnWidth + kPadding) / 4;
    Button& clicking = AddTab(skeleton.content, "buttonClicking", -tabCentre, texts.Translate("ClickerTabClicking"));
    Button& opportunities =
        AddTab(skeleton.content, "buttonOpportunities", tabCentre, texts.Translate("ClickerTabOpportunities"));
    Panel& holder = AddWidget<Panel>(skeleton.content, "ClickerContent", {});
    holder.blocksInput = false;
    // The tabs end at 20 + 90 = 110 below the top, and the same 110 is kept free here, so the page
    // starts right under them.
    Stretch(holder.GetNode(), {0.0f, 0.0f}, {0.0f, kTabHeight + kPadding});
    auto& tabs = holder.GetNode().AddBehavior<ClickerContentContainer>();
    tabs.buttonClicking = &clicking;
    tabs.buttonOpportunities = &opportunities;
    auto& window = skeleton.window.AddBehavior<ClickerWindowBehavior>(environment);
    // CityOf asks the behavior for its scene, so the window behavior has to be attached to its
    // node first.
    CityScene& scene = CityOf(window);
    // The factories run at later tab changes, long after this function has returned, so the
    // environment and the scene must outlive the window. The clicking page then keeps its own copy
    // of the environment.
    const WindowEnvironment* shared = &environment;
    tabs.itemClicking = [&scene, shared](Node& parent) -> Node& { return BuildClickingPage(parent, scene, *shared); };
    tabs.itemOpportunities = [shared](Node& parent) -> Node& { return BuildOpportunitiesPage(parent, *shared); };
    return skeleton.window;
}

}  // namespace bm::ui
