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

template <class T>
T* FindWidget(const Node& window, std::string_view name) {
    Node* node = window.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

}  // namespace

bool BuildingWindowBehavior::AnimationsDisabled() const {
    return WindowAnimationsDisabled(GetScene());
}

void BuildingWindowBehavior::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    const Node& window = GetNode();
    if (changeName == nullptr) changeName = FindWidget<InputField>(window, "changeName");
    if (buttonEditName == nullptr) buttonEditName = FindWidget<Button>(window, "buttonEditName");
    if (buttonConfirmNameEdit == nullptr) buttonConfirmNameEdit = FindWidget<Button>(window, "buttonConfirmNameEdit");
    if (textName == nullptr) textName = FindWidget<Text>(window, "textName");
    if (textBuildingType == nullptr) textBuildingType = FindWidget<Text>(window, "textBuildingType");
    if (textFinancialBalance == nullptr) textFinancialBalance = FindWidget<Text>(window, "textFinancialBalance");
    if (buttonUpgrade == nullptr) buttonUpgrade = FindWidget<Button>(window, "buttonUpgrade");
    if (buttonDemolish == nullptr) buttonDemolish = FindWidget<Button>(window, "buttonDemolish");
    if (Button* close = FindWidget<Button>(window, "buttonClose")) close->AddListener([this] { CloseWindow(); });
    if (buttonEditName != nullptr) buttonEditName->AddListener([this] { EditName(); });
    if (buttonConfirmNameEdit != nullptr) buttonConfirmNameEdit->AddListener([this] { ConfirmNameEdit(); });
    if (buttonUpgrade != nullptr) buttonUpgrade->AddListener([this] { Upgrade(); });
    if (buttonDemolish != nullptr) buttonDemolish->AddListener([this] { DemolishBuilding(); });
    if (changeName != nullptr) {
        PrepareNameInput(*changeName);
        // Enter in the name confirms it like the button.
        changeName->AddSubmitListener([this] { ConfirmNameEdit(); });
    }
}

void BuildingWindowBehavior::Start() {
    BindWidgets();
    Node& window = GetNode();
    if (const Widget* frame = WidgetOf(window)) {
        defaultFrame_ = {frame->anchorMin, frame->anchorMax, OffsetMin(window), OffsetMax(window), frame->pivot};
    }
    environment_.SetCameraLocked(true);
    targetPos = PivotPosition(window);
    if (!AnimationsDisabled()) SetPivotPosition(window, {targetPos.x, kWindowHiddenHeight});
    originalPos = PivotPosition(window);
    GetScene().GetScheduler().Start(&window, FirstFrameHook());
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
    Node& window = GetNode();
    const Vec2 position = PivotPosition(window);
    if (Within(position, targetPos, 1.0f)) {
        animationTimePassed = 0.0f;
        if (targetPos.y < 0.0f) window.Destroy();
        return;
    }
    SetPivotPosition(window, SlideBetween(originalPos, targetPos, animationTimePassed, kWindowSlideSpeed));
    animationTimePassed += static_cast<float>(deltaSeconds);
}

BuildingWindowFacts BuildingWindowBehavior::GetBuildingProperties() const {
    return environment_.GetBuildingFacts(plotId);
}

void BuildingWindowBehavior::FillUserInterface() {
    BindWidgets();
    try {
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
        if (std::string_view(error.what()).find("BuildingProperties") == std::string_view::npos) {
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
            for (const auto& child : window.Children()) {
                if (child->IsDestroyed()) continue;
                content = child->FindChild("Content");
                break;
            }
        }
        if (content == nullptr) {
            throw GameError(
                "Could not find content rect, neither alone nor as child of scrollRect. Disable adaptWindowSize!");
        }
        const float contentHeight = Height(*content);
        if (contentHeight < Height(window) - kContentMargin) {
            SetSizeWithCurrentAnchors(window, Axis::Vertical, contentHeight + kContentMargin);
        }
    } catch (const std::exception& error) {
        GetScene().GetLog().Error(error);
    }
}

void BuildingWindowBehavior::CloseWindow() {
    if (!Started()) closeBeforeStart_ = true;
    environment_.SetCameraLocked(false);
    Node& window = GetNode();
    const Vec2 position = PivotPosition(window);
    targetPos = {position.x, kWindowHiddenHeight};
    originalPos = position;
    if (AnimationsDisabled()) window.Destroy();
}

bool BuildingWindowBehavior::IsClosing() const {
    const Vec2 position = PivotPosition(GetNode());
    return Within(targetPos, {position.x, kWindowHiddenHeight}, 1e-5f);
}

void BuildingWindowBehavior::EditName() {
    BindWidgets();
    const BuildingWindowFacts building = GetBuildingProperties();
    BeginNameEdit(NameWidgets(), building.name);
}

bool BuildingWindowBehavior::ConfirmNameEdit() {
    BindWidgets();
    const std::optional<std::string> name = ui::ConfirmNameEdit(NameWidgets());
    if (!name) return false;
    if (environment_.game == nullptr) throw GameError(BuildingPropertiesNotFoundMessage(plotId));
    environment_.game->RenameBuilding(plotId, *name);
    return true;
}

void BuildingWindowBehavior::AdaptAutoSizeElements() {
    UIUtils::AdaptAutoSizeElements(autoSizeElements, GetScene().GetLog(), environment_.measurer);
}

void BuildingWindowBehavior::ResetToDefaultFrame() {
    Node& window = GetNode();
    if (Widget* frame = WidgetOf(window)) {
        frame->anchorMin = defaultFrame_.anchorMin;
        frame->anchorMax = defaultFrame_.anchorMax;
        frame->pivot = defaultFrame_.pivot;
    }
    SetOffsets(window, {kFrameMargin, kFrameMargin}, {-kFrameMargin, -kFrameMargin});
}

}  // namespace bm::ui
