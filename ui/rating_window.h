#pragma once

#include "ui/building_window_behavior.h"
#include "ui/lifetime.h"
#include "ui/window_operations.h"

#include <memory>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
}

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kRatingWindowName = "RatingWindow";

// The dialogs that follow the star window: the positive one leads to the store's review and
// pays the rating reward, the negative one names the support address. Shared by the dialogs'
// buttons, so it lives as long as one of them is up.
class RatingManager : public std::enable_shared_from_this<RatingManager> {
public:
    RatingManager(CityScene& scene, WindowManager& windows) : scene_(scene), windows_(windows) {}

    void OpenDialogPositive();
    void OpenDialogNegative();
    // Closes the dialog, runs the review sequence, then pays, marks the game reviewed and
    // thanks the player.
    void OpenRate();
    void OpenRewardDialog();
    void CloseDialog();
    void CloseDialogReviewDismissed();
    void CloseDialogBadReview();
    std::int64_t Reward() const;

private:
    void OpenDialog(const std::string& title, const std::string& message, const std::string& yes,
                    const std::string& no, std::function<void()> onYes, std::function<void()> onNo);
    void RefillOpportunities();

    CityScene& scene_;
    WindowManager& windows_;
    BehaviorHandle<TwoChoiceDialogBehavior> dialog_;
};

// The star window ("RatingWindow"): "buttonStar1" … "buttonStar5" set the rating, "buttonContinue"
// goes on to the positive (4 stars or more) or negative dialog, "buttonClose" dismisses the
// prompt for a while.
class RatingDialogWindowBehavior final : public BuildingWindowBehavior {
public:
    static constexpr int kStars = 5;
    static constexpr int positiveRatingMin = 4;

    RatingDialogWindowBehavior(const WindowEnvironment& environment, std::shared_ptr<RatingManager> manager)
        : BuildingWindowBehavior(environment), manager_(std::move(manager)) {}

    void Start() override;
    void SetRating(int stars);
    void Continue();
    // The window's own close control: the prompt was dismissed.
    void CloseWindow() override;
    bool StarFilled(int star) const;

    int rating = 0;
    std::vector<Button*> stars;
    Button* buttonContinue = nullptr;

private:
    void ShowStars();
    std::shared_ptr<RatingManager> manager_;
    bool continued_ = false;
};

Node& BuildRatingWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
void RegisterRatingWindowTemplate(WindowManager& windows);

}  // namespace bm::ui
