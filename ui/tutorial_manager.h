#pragma once

#include "engine/behavior.h"
#include "ui/color.h"
#include "ui/controls.h"
#include "ui/window_environment.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {
class CityScene;
class Scene;
}  // namespace bm

namespace bm::ui {

class CityInterface;
class TutorialStep;

inline constexpr std::string_view kTutorialInstructionName = "TutorialInstruction";
inline constexpr std::string_view kTutorialContainerName = "TutorialContainer";

enum class Step : std::int32_t {
    openClickerBuilding = 0,
    clickMakingMoney = 1,
    cityViewControls = 2,
    constructBuilding = 3,
    openSuburbBuilding = 4,
    suburbBuildingWindow = 5,
    presentQuickFinder = 6,
    finishTutorial = 7,
};
std::string_view StepName(Step step);

// The chain of eight instructions that leads a new player from the clicker building to a first
// suburb and the building finder. Founding the city starts it; nothing of it is saved.
class TutorialManager final : public Behavior {
public:
    // The money the clicker step asks for, which is also the first suburb's price.
    static constexpr std::int64_t kMoneyGoal = 50;

    TutorialManager(CityScene& scene, CityInterface& interface, Node& tutorialWindowContainer);
    ~TutorialManager() override;

    void StartTutorial();
    void EndTutorial();
    void StartOpenClickerBuilding();
    void StartClickMakingMoney();
    void StartCityViewControls();
    void StartConstructBuilding();
    void StartOpenSuburbBuilding();
    void StartSuburbBuildingWindow();
    void StartPresentFinderWindow();
    void StartFinishTutorial();
    // Opens the instruction of the step that follows (after the last one, ends the tutorial).
    void OpenStepAfter(Step step);

    void SetClickerBuildingMarking(bool marked);
    void SetSuburbMarking(bool marked);
    void SetButtonMarking(Button* button, bool marked);
    // The main menu's build and finder items ("OpenBuildingList", "OpenBuildingFinder"), or null.
    Button* GetButtonBuild() const;
    Button* GetButtonBuildingFinder() const;
    Node& GetWindowContainer() const { return tutorialWindowContainer_; }
    // The height of the first child of the instruction shown (0 without one).
    float CurrentInstructionHeight() const;
    static TutorialManager* FindTutorialManager(Scene& scene);

    // The first-suburb price applies: the tutorial runs its first-construction step.
    bool FirstBuildingStepRunning() const { return tutorialRunning && constructingFirstBuilding; }
    // The step of the instruction shown, while the tutorial runs.
    std::optional<Step> CurrentStep() const;

    bool tutorialRunning = false;
    bool constructingFirstBuilding = false;
    Color markerButton{1.0f, 0.62f, 0.12f, 1.0f};
    Color initialButtonColor = Color::White();
    Node* currentTutorialInstruction = nullptr;

private:
    void Open(Step step);
    void SetBuildingPanelsDisabled(bool disabled);

    CityScene& scene_;
    CityInterface& interface_;
    Node& tutorialWindowContainer_;
};

// The rule inside each instruction: its condition is checked every 0.5 s (first 0.5 s after the
// instruction came up); when it holds, or when the instruction's own "buttonContinue" is
// pressed, the next instruction opens and this one goes.
class TutorialStep final : public Behavior {
public:
    static constexpr double kCheckSeconds = 0.5;

    TutorialStep(TutorialManager& manager, CityScene& scene, Step stepShown)
        : step(stepShown), manager_(manager), scene_(scene) {}

    void Start() override;
    bool NextStepCondition() const;
    void NextStep();

    Step step;

private:
    TutorialManager& manager_;
    CityScene& scene_;
    bool done_ = false;
};

// Builds one instruction (its text, and a continue button where only that ends the step) as the
// last child of the container.
Node& BuildTutorialInstruction(Node& container, TutorialManager& manager, CityScene& scene,
                               const WindowEnvironment& environment, Step step);

}  // namespace bm::ui
