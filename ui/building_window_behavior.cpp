/*
 * Carries a window through its life over the city, from sliding in and showing the building's
 * facts to renaming and sliding out. Start binds the widgets, remembers the frame, locks the
 * camera, starts the slide, fills the texts and fits the height; Update then moves the window a
 * step further on each call. The slide functions share targetPos, originalPos and
 * animationTimePassed, and IsClosing reads its answer from targetPos. Methods that use the widget
 * fields call BindWidgets first, since an opener can reach them ahead of Start.
 */
#include "ui/building_window_behavior.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/layout.h"
#include "ui/slide.h"
#include "ui/ui_utils.h"

#include <exception>
#include <optional>

namespace bm::ui {

namespace {

constexpr float kContentMargin = 65.0f;
constexpr float kFrameMargin = 10.0f;

}  // namespace

bool BuildingWindowBehavior::AnimationsDisabled() const {
    return WindowAnimationsDisabled(GetScene());
}

void BuildingWindowBehavior::BindWidgets() {
    // Repeated calls must stop here, as adding the listeners again would make one tap act twice.
    if (bound_) return;
    bound_ = true;
    const Node& window = GetNode();
    NameEditWidgets header = NameWidgets();
    BindNameEditHeader(
        window, header, [this] { CloseWindow(); }, [this] { EditName(); }, [this] { ConfirmNameEdit(); });
    // NameWidgets returns a copy of the fields, so what the header binding found has to be carried
    // back into them.
    textName = header.textName;
    buttonEditName = header.buttonEditName;
    changeName = header.changeName;
    buttonConfirmNameEdit = header.buttonConfirmNameEdit;
    // A field that was already set keeps its widget; only empty ones are looked up by name.
    if (textBuildingType == nullptr) textBuildingType = FindWidget<Text>(window, "textBuildingType");
    if (textFinancialBalance == nullptr) textFinancialBalance = FindWidget<Text>(window, "textFinancialBalance");
    if (buttonUpgrade == nullptr) buttonUpgrade = FindWidget<Button>(window, "buttonUpgrade");
    if (buttonDemolish == nullptr) buttonDemolish = FindWidget<Button>(window, "buttonDemolish");
    if (buttonUpgrade != nullptr) buttonUpgrade->AddListener([this] { Upgrade(); });
    if (buttonDemolish != nullptr) buttonDemolish->AddListener([this] { DemolishBuilding(); });
}

void BuildingWindowBehavior::Start() {
    BindWidgets();
    Node& window = GetNode();
    // Taken before the slide and the height fit change the window, so it holds the frame the
    // template gave.
    if (const Widget* frame = WidgetOf(window)) {
        defaultFrame_ = {frame->anchorMin, frame->anchorMax, OffsetMin(window), OffsetMax(window), frame->pivot};
    }
    environment_.SetCameraLocked(true);
    StartWindowSlide(window, AnimationsDisabled(), targetPos, originalPos);
    GetScene().GetScheduler().Start(&window, FirstFrameHook());
    // Virtual, so a derived window's own filling also runs before the height is fitted to the
    // content.
    FillUserInterface();
    AdaptWindowSize();
    if (auto* scroll = window.GetBehaviorInDescendants<ScrollView>()) scroll->verticalNormalizedPosition = 1.0f;
    // Closed before it came up (in the frame it was opened): it goes now.
    if (closeBeforeStart_) CloseWindow();
}

Routine BuildingWindowBehavior::FirstFrameHook() {
    co_await WaitEndOfFrame{};
    OnFirstFrame();
}

void BuildingWindowBehavior::Update(double deltaSeconds) {
    StepWindowSlide(GetNode(), deltaSeconds, targetPos, originalPos, animationTimePassed);
}

BuildingWindowFacts BuildingWindowBehavior::GetBuildingProperties() const {
    return environment_.GetBuildingFacts(plotId);
}

void BuildingWindowBehavior::FillUserInterface() {
    BindWidgets();
    try {
        // When this throws, no text has been touched yet and the template's own texts stay.
        const BuildingWindowFacts building = GetBuildingProperties();
        const TextSource& texts = environment_.Texts();
        if (textFinancialBalance != nullptr)
            textFinancialBalance->SetText(texts.FormatMoney(building.financialBalance, true));
        if (textBuildingType != nullptr) textBuildingType->SetText(texts.Translate(building.buildingTypeKey));
        if (buttonUpgrade != nullptr) {
            const UpgradeFacts upgrade = environment_.GetUpgradeFacts(plotId);
            if (upgrade.atMaximumLevel) buttonUpgrade->interactable = false;
            // Still tappable: the tap explains that the next level does not fit the plot.
            if (!upgrade.nextLevelFitsPlot) buttonUpgrade->colors.normalColor = buttonUpgrade->colors.disabledColor;
        }
    } catch (const std::exception& error) {
        // Windows without a building, or whose record is gone, simply show no building facts.
        if (!IsMissingBuildingRecord(error)) {
            GetScene().GetLog().Error(error);
        }
    }
}

void BuildingWindowBehavior::AdaptWindowSize() {
    if (!adaptWindowSize) return;
    Node& window = GetNode();
    try {
        Node* content = nullptr;
        if (const auto* scroll = window.GetBehaviorInDescendants<ScrollView>();
            scroll != nullptr && scroll->content != nullptr) {
            content = scroll->content;
        } else {
            // Without a scroll view only the first living child is searched; the loop ends there
            // whether or not it has a Content child.
            for (const auto& child : window.Children()) {
                if (child->IsDestroyed()) continue;
                content = child->FindChild("Content");
                break;
            }
        }
        if (content == nullptr) {
            // Caught just below, so a window without content is logged and keeps its size instead
            // of failing to come up.
            throw GameError(
                "Could not find content rect, neither alone nor as child of scrollRect. Disable adaptWindowSize!");
        }
        const float contentHeight = Height(*content);
        // The fit only shrinks: at a window height of 1000, content of 600 passes 600 < 935 and
        // gives 665, while content of 950 leaves the window at 1000.
        if (contentHeight < Height(window) - kContentMargin) {
            SetSizeWithCurrentAnchors(window, Axis::Vertical, contentHeight + kContentMargin);
        }
    } catch (const std::exception& error) {
        GetScene().GetLog().Error(error);
    }
}

void BuildingWindowBehavior::CloseWindow() {
    // Start would still begin the opening slide, so the request is kept and Start closes the
    // window again at its end.
    if (!Started()) closeBeforeStart_ = true;
    environment_.SetCameraLocked(false);
    CloseWindowSlide(GetNode(), AnimationsDisabled(), targetPos, originalPos);
}

// A window counts as closing while its target lies at kWindowHiddenHeight. This tells where the
// window is headed, not where it is now, so it can be true while the window is still in view.
bool BuildingWindowBehavior::IsClosing() const {
    const Vec2 position = PivotPosition(GetNode());
    return Within(targetPos, {position.x, kWindowHiddenHeight}, 1e-5f);
}

void BuildingWindowBehavior::EditName() {
    BindWidgets();
    // Read afresh from the record; a missing record throws to the caller here, unlike in
    // FillUserInterface.
    const BuildingWindowFacts building = GetBuildingProperties();
    BeginNameEdit(NameWidgets(), building.name);
}

bool BuildingWindowBehavior::ConfirmNameEdit() {
    BindWidgets();
    // The qualifier picks the free function, as the plain name would find this method itself.
    const std::optional<std::string> name = ui::ConfirmNameEdit(NameWidgets());
    if (!name) return false;
    if (environment_.game == nullptr) throw GameError(BuildingPropertiesNotFoundMessage(plotId));
    environment_.game->RenameBuilding(plotId, *name);
    return true;
}

void BuildingWindowBehavior::AdaptAutoSizeElements() {
    UIUtils::AdaptAutoSizeElements(autoSizeElements, GetScene().GetLog(), environment_.measurer);
}

void BuildingWindowBehavior::RefitToArea() {
    Node& window = GetNode();
    // Saved first, because the reset and the fit below move the window.
    const Vec2 shown = PivotPosition(window);
    const bool settled = Within(shown, targetPos, 1.0f);
    ResetToDefaultFrame();
    AdaptWindowSize();
    // Only after the reset and the fit does the window stand at its resting place, so the target
    // is read here and not earlier.
    targetPos = PivotPosition(window);
    if (!settled) SetPivotPosition(window, shown);
}

void BuildingWindowBehavior::ResetToDefaultFrame() {
    Node& window = GetNode();
    if (Widget* frame = WidgetOf(window)) {
        frame->anchorMin = defaultFrame_.anchorMin;
        frame->anchorMax = defaultFrame_.anchorMax;
        frame->pivot = defaultFrame_.pivot;
    }
    // The upper pair is negative because it reaches inward: with anchors stretched over a
    // container 1000 wide, the window spans 10 to 990.
    SetOffsets(window, {kFrameMargin, kFrameMargin}, {-kFrameMargin, -kFrameMargin});
}

}  // namespace bm::ui
