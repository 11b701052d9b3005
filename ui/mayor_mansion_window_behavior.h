#pragma once

#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <string_view>

namespace bm {
class CityScene;
class MansionImprovement;
}  // namespace bm

namespace bm::ui {

inline constexpr std::string_view kMayorMansionWindowName = "MayorMansionWindow";

// The mayor's mansion: one page per improvement of the catalogue, paged with "buttonNext" and
// "buttonBack" (wrapping around), showing "improvementTitle", "improvementPrice" and
// "improvementImage", with "buyImprovement" (off once the improvement is owned). Buying asks
// first; the money is tested only when the player confirms.
class MayorMansionWindowBehavior final : public BuildingWindowBehavior {
public:
    MayorMansionWindowBehavior(const WindowEnvironment& environment, CityScene& scene)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void FillUserInterface() override;
    void Next();
    void Back();
    // The purchase question naming the improvement and its price; nothing for an owned one.
    void BuyImprovement();
    // Closes the question; short of money the no-money message, else pays and owns it.
    void BuyImprovementConfirmed();
    void CloseDialog();

    // The entry shown, none with an empty catalogue.
    MansionImprovement* Current() const;

    Text* improvementTitle = nullptr;
    Text* improvementPrice = nullptr;
    Image* improvementImage = nullptr;
    Button* buyImprovement = nullptr;
    std::int32_t index = 0;
    DialogHandle dialogBehavior;

private:
    void BindMansionWidgets();
    std::int32_t Count() const;

    CityScene& scene_;
    bool mansionBound_ = false;
};

Node& BuildMayorMansionWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

}  // namespace bm::ui
