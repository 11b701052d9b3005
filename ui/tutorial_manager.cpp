/*
 * Runs the tutorial as a fixed chain of instructions. StartTutorial opens the first, OpenStepAfter
 * leads from a finished step to the next, and the last one ends in EndTutorial. The steps share
 * three pieces of state: whether the tutorial runs, the instruction node now shown, and whether
 * the first building is being constructed. Building panels stay disabled during the tutorial
 * except in the construction step. The marking functions highlight plots and buttons and set them
 * back.
 */
#include "ui/tutorial_manager.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "engine/log.h"
#include "engine/node.h"
#include "ui/building_list_view_behavior.h"
#include "ui/city_interface.h"
#include "ui/layout.h"

#include <array>
#include <string>

namespace bm::ui {

namespace {
// Stands in the order of the Step values, because StepName uses the value as an index. A new step
// needs its name at the same position and a larger array.
constexpr std::array<std::string_view, 8> kStepNames{
    "openClickerBuilding", "clickMakingMoney",     "cityViewControls",   "constructBuilding",
    "openSuburbBuilding",  "suburbBuildingWindow", "presentQuickFinder", "finishTutorial"};
}  // namespace

std::string_view StepName(Step step) {
    return kStepNames[static_cast<std::size_t>(step)];
}

TutorialManager::TutorialManager(CityScene& scene, CityInterface& interface, Node& tutorialWindowContainer)
    : scene_(scene), interface_(interface), tutorialWindowContainer_(tutorialWindowContainer) {
    // Makes the manager available to FindTutorialManager until the destructor takes it out again.
    scene_.GetServices().Register<TutorialManager>(this);
    // The building panel opens above the instruction while the tutorial runs.
    interface_.Construction().tutorialInstructionHeight = [this]() -> std::optional<float> {
        // No value means that no tutorial runs. A running tutorial without an instruction gives 0
        // instead.
        if (!tutorialRunning) return std::nullopt;
        return CurrentInstructionHeight();
    };
}

TutorialManager::~TutorialManager() {
    scene_.GetServices().Unregister<TutorialManager>(this);
}

TutorialManager* TutorialManager::FindTutorialManager(Scene& scene) {
    return scene.GetServices().Find<TutorialManager>();
}

// Gives no step when the tutorial is off, the instruction is absent or destroyed, or its node
// carries no TutorialStep.
std::optional<Step> TutorialManager::CurrentStep() const {
    if (!tutorialRunning || currentTutorialInstruction == nullptr || currentTutorialInstruction->IsDestroyed()) {
        return std::nullopt;
    }
    if (const auto* step = currentTutorialInstruction->GetBehavior<TutorialStep>()) return step->step;
    return std::nullopt;
}

// Both layouts are switched together, so turning the screen doesn't bring up a panel in the wrong
// state.
void TutorialManager::SetBuildingPanelsDisabled(bool disabled) {
    interface_.BuildingListPortrait().disabled = disabled;
    interface_.BuildingListLandscape().disabled = disabled;
}

void TutorialManager::StartTutorial() {
    tutorialRunning = true;
    SetBuildingPanelsDisabled(true);
    // Has to be read before a button is marked, or the marker color would be kept as the normal
    // one. Without a build button the stored color stays as it was.
    if (const Button* build = GetButtonBuild()) initialButtonColor = build->colors.normalColor;
    scene_.GetLog().Info("Tutorial started");
    // Comes last, so the instruction is built with the tutorial already running and the panels
    // disabled.
    StartOpenClickerBuilding();
}

// Also clears the construction flag and enables the panels, so it leaves the same state whichever
// step was open. The instruction node is only forgotten here, not destroyed.
void TutorialManager::EndTutorial() {
    tutorialRunning = false;
    constructingFirstBuilding = false;
    currentTutorialInstruction = nullptr;
    SetBuildingPanelsDisabled(false);
    scene_.GetLog().Info("Tutorial finished");
}

// Makes the new instruction the current one, which CurrentStep and CurrentInstructionHeight then
// read. An earlier instruction isn't closed here.
void TutorialManager::Open(Step step) {
    currentTutorialInstruction =
        &BuildTutorialInstruction(tutorialWindowContainer_, *this, scene_, interface_.Windows().Environment(), step);
}

void TutorialManager::StartOpenClickerBuilding() { Open(Step::openClickerBuilding); }
void TutorialManager::StartClickMakingMoney() { Open(Step::clickMakingMoney); }
void TutorialManager::StartCityViewControls() { Open(Step::cityViewControls); }

void TutorialManager::StartConstructBuilding() {
    Open(Step::constructBuilding);
    SetBuildingPanelsDisabled(false);
    // Set before the reload, so that the tiles are filled with the flag in force.
    constructingFirstBuilding = true;
    // The suburb's tile shows the tutorial price.
    interface_.LoadConstructionList();
}

void TutorialManager::StartOpenSuburbBuilding() {
    Open(Step::openSuburbBuilding);
    // Prices are worked out when asked, so the catalogue needs no reload; the panel goes and
    // the strip shows the normal prices again.
    BuildingListViewBehavior& panel = interface_.FindBuildingListView();
    if (panel.isOpen) panel.CloseWindow();
    SetBuildingPanelsDisabled(true);
    // Cleared before the reload for the same reason that StartConstructBuilding sets it first: the
    // other order would reload the tiles under the old flag.
    constructingFirstBuilding = false;
    interface_.LoadConstructionList();
}

void TutorialManager::StartSuburbBuildingWindow() { Open(Step::suburbBuildingWindow); }
void TutorialManager::StartPresentFinderWindow() { Open(Step::presentQuickFinder); }
void TutorialManager::StartFinishTutorial() { Open(Step::finishTutorial); }

// Calls the Start functions instead of Open, because the construction and suburb steps also switch
// panels and prices. The switch has no default, so a new step needs its own case or the chain
// stops there.
void TutorialManager::OpenStepAfter(Step step) {
    switch (step) {
        case Step::openClickerBuilding:
            StartClickMakingMoney();
            break;
        case Step::clickMakingMoney:
            StartCityViewControls();
            break;
        case Step::cityViewControls:
            StartConstructBuilding();
            break;
        case Step::constructBuilding:
            StartOpenSuburbBuilding();
            break;
        case Step::openSuburbBuilding:
            StartSuburbBuildingWindow();
            break;
        case Step::suburbBuildingWindow:
            StartPresentFinderWindow();
            break;
        case Step::presentQuickFinder:
            StartFinishTutorial();
            break;
        case Step::finishTutorial:
            EndTutorial();
            break;
    }
}

// Does nothing while no such plot exists. Taking the mark away sets the normal marking, whatever
// the plot showed before.
void TutorialManager::SetClickerBuildingMarking(bool marked) {
    if (PlotBehavior* plot = scene_.Hub().GetFirstPlotBehaviorOfType(BuildingType::ClickerBuilding)) {
        plot->HighlightPlot(marked ? PlotMarking::Tutorial : PlotMarking::Normal);
    }
}

void TutorialManager::SetSuburbMarking(bool marked) {
    if (PlotBehavior* plot = scene_.Hub().GetFirstPlotBehaviorOfType(BuildingType::RealEstate)) {
        plot->HighlightPlot(marked ? PlotMarking::Tutorial : PlotMarking::Normal);
    }
}

void TutorialManager::SetButtonMarking(Button* button, bool marked) {
    // The color put back is the one StartTutorial read from the build button, and it serves for
    // whichever button is passed in.
    if (button != nullptr) button->colors.normalColor = marked ? markerButton : initialButtonColor;
}

namespace {
// Null when the menu, the item or its Button is missing; SetButtonMarking accepts that.
Button* MenuItem(const CityInterface& interface, std::string_view name) {
    const Menu* menu = interface.GetMenu();
    Node* item = menu == nullptr ? nullptr : menu->GetNode().FindChild(name);
    return item == nullptr ? nullptr : item->GetBehavior<Button>();
}
}  // namespace

Button* TutorialManager::GetButtonBuild() const { return MenuItem(interface_, "OpenBuildingList"); }

Button* TutorialManager::GetButtonBuildingFinder() const { return MenuItem(interface_, "OpenBuildingFinder"); }

float TutorialManager::CurrentInstructionHeight() const {
    if (currentTutorialInstruction == nullptr || currentTutorialInstruction->IsDestroyed()) return 0.0f;
    const auto& children = currentTutorialInstruction->Children();
    if (children.empty()) return 0.0f;
    // The height is taken from the first child, not from the instruction node itself, hence the
    // test for children above.
    return Height(*children.front());
}

}  // namespace bm::ui
