// One tutorial instruction: its panel, its condition and the way to the next one.
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "ui/colors.h"
#include "ui/city_interface.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/main_menu.h"
#include "ui/real_estate_window_behavior.h"
#include "ui/text_placeholders.h"
#include "ui/tutorial_manager.h"
#include "ui/window_parts.h"

#include <string>

namespace bm::ui {

namespace {

// The instruction strip is this tall, and its right edge stops kMenuColumn units short of the
// container's right edge.
constexpr float kInstructionHeight = 130.0f;
constexpr float kMenuColumn = 220.0f;
constexpr float kPadding = 20.0f;

// No default case, so a compiler that warns about unhandled enum values points out a new step that
// has no text key. The empty key is reached only by a value outside the enum.
std::string_view TextKey(Step step) {
    switch (step) {
        case Step::openClickerBuilding:
            return "TutorialOpenClickerBuilding";
        case Step::clickMakingMoney:
            return "TutorialClickMakingMoney";
        case Step::cityViewControls:
            return "TutorialCityViewControls";
        case Step::constructBuilding:
            return "TutorialConstructBuilding";
        case Step::openSuburbBuilding:
            return "TutorialOpenSuburbBuilding";
        case Step::suburbBuildingWindow:
            return "TutorialSuburbBuildingWindow";
        case Step::presentQuickFinder:
            return "TutorialPresentQuickFinder";
        case Step::finishTutorial:
            return "TutorialFinishTutorial";
    }
    return "";
}

// These are the steps for which NextStepCondition returns false. The two lists must agree: a step
// that is in neither has no condition to end it and no button either, and the tutorial stays on
// it.
bool OnlyByButton(Step step) {
    return step == Step::cityViewControls || step == Step::presentQuickFinder || step == Step::finishTutorial;
}

// A window of that kind is up in the container (one that is sliding out does not count).
template <class T>
bool WindowShown(CityScene& scene) {
    // Only direct children of the container are looked at. Because a closing window does not
    // count, the step about the suburb's window can end as soon as its closing slide begins.
    for (const auto& child : scene.Hub().Interface().WindowContainer().Children()) {
        if (child->IsDestroyed()) continue;
        const auto* window = child->GetBehavior<T>();
        if (window != nullptr && !window->IsClosing()) return true;
    }
    return false;
}

}  // namespace

void TutorialStep::Start() {
    // The check keeps repeating, so done_ is tested first: a tick after the button was pressed
    // must not advance a second time.
    scene_.GetScheduler().Repeat(&GetNode(), kCheckSeconds, kCheckSeconds, [this] {
        if (!done_ && NextStepCondition()) NextStep();
    });
    // Every mark is cleared before the switch sets its own, so a step does not depend on which
    // step came before it or on how that one ended.
    manager_.SetClickerBuildingMarking(false);
    manager_.SetSuburbMarking(false);
    manager_.SetButtonMarking(manager_.GetButtonBuild(), false);
    manager_.SetButtonMarking(manager_.GetButtonBuildingFinder(), false);
    switch (step) {
        case Step::openClickerBuilding:
            manager_.SetClickerBuildingMarking(true);
            break;
        case Step::constructBuilding:
            manager_.SetButtonMarking(manager_.GetButtonBuild(), true);
            break;
        case Step::openSuburbBuilding:
            manager_.SetSuburbMarking(true);
            break;
        case Step::presentQuickFinder:
            // The finder item is part of the main menu, so the menu is opened before the item is
            // marked. BuildTutorialInstruction leaves room for the opened row in landscape.
            if (Menu* menu = scene_.Hub().Interface().GetMenu()) menu->OpenMenu();
            manager_.SetButtonMarking(manager_.GetButtonBuildingFinder(), true);
            break;
        default:
            break;
    }
}

bool TutorialStep::NextStepCondition() const {
    switch (step) {
        case Step::openClickerBuilding:
            return WindowShown<ClickerWindowBehavior>(scene_);
        case Step::clickMakingMoney:
            // This looks at the balance, not at what was earned during the step: a player who
            // already owns 50 moves on at the first check, half a second in.
            return scene_.MoneyLedger().Money() >= TutorialManager::kMoneyGoal;
        case Step::constructBuilding:
            return scene_.Hub().BuildingExists(BuildingType::RealEstate);
        case Step::openSuburbBuilding:
            return WindowShown<RealEstateWindowBehavior>(scene_);
        case Step::suburbBuildingWindow:
            // The reverse of the step before, which ended because such a window was up. If the
            // player closes it before the first check, this holds at that check.
            return !WindowShown<RealEstateWindowBehavior>(scene_);
        case Step::cityViewControls:
        case Step::presentQuickFinder:
        case Step::finishTutorial:
            return false;
    }
    return false;
}

void TutorialStep::NextStep() {
    // The timer and the continue button both lead here. The flag is set before the next
    // instruction opens, so whichever comes second does nothing and only one successor is opened.
    if (done_) return;
    done_ = true;
    scene_.GetLog().Info("Tutorial step done: " + std::string(StepName(step)));
    // The next instruction opens while this one is still in place. Destroying the node comes last
    // because the node carries this behavior, whose step and manager are needed until then.
    manager_.OpenStepAfter(step);
    GetNode().Destroy();
}

Node& BuildTutorialInstruction(Node& container, TutorialManager& manager, CityScene& scene,
                               const WindowEnvironment& environment, Step step) {
    const TextSource& texts = environment.Texts();
    Panel& root = AddWidget<Panel>(container, std::string(kTutorialInstructionName), {});
    root.blocksInput = false;
    Node& instruction = root.GetNode();
    // The tag lets code that collects windows find the instruction, as UiDriver does.
    instruction.AddTag(kWindowTag);
    // At the foot of the screen beside the main menu's button, where the windows leave room;
    // above the menu's row of items while the finder step shows them in landscape.
    const bool aboveMenuRow = step == Step::presentQuickFinder && Menu::UseLandscapeBuildingList(scene);
    const float bottom = aboveMenuRow ? 200.0f : kPadding;
    // Anchored to the bottom edge over the full width, so the offsets are insets: from 20 on the
    // left to 220 short of the right edge, and from 20 to 150 in height, or 200 to 330 above the
    // menu row.
    root.anchorMin = {0.0f, 0.0f};
    root.anchorMax = {1.0f, 0.0f};
    SetOffsets(instruction, {kPadding, bottom}, {-kMenuColumn, bottom + kInstructionHeight});

    // Dark, so it stands apart from the light windows it lies over.
    Panel& card = AddWidget<Panel>(instruction, "Card", {}, Color{0.11f, 0.16f, 0.28f, 0.96f});
    Stretch(card.GetNode());
    const bool withButton = OnlyByButton(step);
    std::string message = texts.Translate(TextKey(step));
    if (step == Step::clickMakingMoney) {
        // The amount in the text and the one NextStepCondition checks come from the same constant,
        // so they cannot drift apart.
        message = FillPlaceholder(message, texts.FormatMoney(TutorialManager::kMoneyGoal, false), 0);
    }
    Text& text =
        AddText(card.GetNode(), "textInstruction", {}, message, 32.0f, TextAlignment::MiddleLeft, Color::White());
    // With a button the text stops 260 from the right: 20 padding, 220 button width and a gap of
    // 20.
    Stretch(text.GetNode(), {kPadding, kPadding}, {withButton ? 260.0f : kPadding, kPadding});
    if (withButton) {
        Button& next = AddTextButton(card.GetNode(), "buttonContinue", {}, texts.Translate("Continue"));
        // Anchor and pivot both sit at the middle of the right edge, so the position is just the
        // inset from it. A height of 100 in the 130 high card leaves 15 above and below.
        next.anchorMin = next.anchorMax = {1.0f, 0.5f};
        next.pivot = {1.0f, 0.5f};
        next.GetNode().Ui().position = {-kPadding, 0.0f};
        next.GetNode().Ui().size = {220.0f, 100.0f};
        Fixed(next, Colors::ColorPositive());
    }
    // Added after the widgets, so the button is looked up again by name to be connected. The
    // listener keeps a reference to the behavior, which sits on an ancestor of the button.
    auto& behavior = instruction.AddBehavior<TutorialStep>(manager, scene, step);
    if (withButton) {
        if (Node* node = card.GetNode().FindChild("buttonContinue")) {
            node->GetBehavior<Button>()->AddListener([&behavior] { behavior.NextStep(); });
        }
    }
    return instruction;
}

}  // namespace bm::ui
