/*
 * Asks the player for a star rating and leads on to a dialog that fits the answer. The star
 * buttons set the rating, Continue hands over to RatingManager for the positive or negative
 * dialog, and the star window then closes. From there the dialogs' buttons drive the manager,
 * which records the outcome in the settings store, pays the reward after the review step and
 * refreshes the opportunities list. Closing the star window without continuing is recorded as a
 * dismissal.
 */
#include "ui/rating_window.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "services/rating.h"
#include "ui/clicker_window.h"
#include "ui/opportunities_list.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <string>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kStarSize = 150.0f;
constexpr float kButtonHeight = 90.0f;
constexpr Color kFilledStar{0.98f, 0.76f, 0.13f, 1.0f};
constexpr Color kEmptyStar{0.80f, 0.80f, 0.82f, 1.0f};

}  // namespace

// ---- dialogs ------------------------------------------------------------------------------

void RatingManager::OpenDialog(const std::string& title, const std::string& message, const std::string& yes,
                               const std::string& no, std::function<void()> onYes, std::function<void()> onNo) {
    TwoChoiceDialogBehavior& dialog =
        windows_.OpenTwoChoiceDialogWindow(title, message, yes, no, std::move(onYes), std::move(onNo), true);
    // Only a handle is kept, as the player may close the dialog at any time. The delayed resize
    // and CloseDialog both ask the handle first and do nothing once the dialog is gone.
    dialog_ = dialog.Handle();
    scene_.GetScheduler().Delay(&dialog.GetNode(), 0.05, [handle = dialog_] {
        if (TwoChoiceDialogBehavior* shown = handle.Get()) shown->AdaptWindowSize();
    });
}

void RatingManager::OpenDialogPositive() {
    const TextSource& texts = windows_.Environment().Texts();
    // The button callbacks hold a shared pointer to the manager. The star window closes right
    // after opening this dialog and gives up its own share, so without the capture the callbacks
    // could reach a destroyed manager. For the same reason a manager has to be owned by a
    // shared_ptr before a dialog is opened.
    auto self = shared_from_this();
    OpenDialog(texts.Translate("RatingDialogPositiveTitle"),
               FillPlaceholder(texts.Translate("RatingDialogPositiveMessage"), texts.FormatMoney(Reward(), false), 0),
               texts.Translate("Yes"), texts.Translate("NotNow"), [self] { self->OpenRate(); },
               [self] { self->CloseDialogReviewDismissed(); });
}

void RatingManager::OpenDialogNegative() {
    const TextSource& texts = windows_.Environment().Texts();
    auto self = shared_from_this();
    OpenDialog(texts.Translate("RatingDialogNegativeTitle"),
               FillPlaceholder(texts.Translate("RatingDialogNegativeMessage"),
                               services::RatingUtils::SupportEmail(scene_), 0),
               texts.Translate("Okay"), "", [self] { self->CloseDialogBadReview(); }, {});
}

void RatingManager::OpenRate() {
    // The token belongs to the dialog about to close, and it is taken before OpenRewardDialog puts
    // a new handle into dialog_.
    std::shared_ptr<const bool> closing = dialog_.Token();
    CloseDialog();
    services::RatingUtils::ShowRatingDialog(scene_);
    // The thanks are a dialog of the same kind, so they wait until this one has gone.
    windows_.RunWhenGone({std::move(closing)}, [self = shared_from_this()] {
        // Payment, the reviewed mark and the thanks all wait in this callback. The captured self
        // keeps the manager alive in between, when no dialog may be holding it.
        self->scene_.MoneyLedger().AddMoney(self->Reward(), true);
        services::RatingUtils::MarkReviewed(self->scene_.GetSettingsStore());
        self->OpenRewardDialog();
        self->RefillOpportunities();
    });
}

void RatingManager::OpenRewardDialog() {
    const TextSource& texts = windows_.Environment().Texts();
    auto self = shared_from_this();
    OpenDialog(texts.Translate("RatingDialogRewardReceivedTitle"),
               FillPlaceholder(texts.Translate("RatingDialogRewardReceivedMessage"),
                               texts.FormatMoney(Reward(), false), 0),
               texts.Translate("Okay"), "", [self] { self->CloseDialog(); }, {});
    RefillOpportunities();
}

void RatingManager::CloseDialog() {
    if (TwoChoiceDialogBehavior* dialog = dialog_.Get()) dialog->CloseWindow();
}

void RatingManager::CloseDialogReviewDismissed() {
    // The clock is passed along because a dismissal is stored with its moment, unlike the reviewed
    // and bad review marks, which need only the store.
    services::RatingUtils::MarkDismissed(scene_.GetSettingsStore(), scene_.GetClock());
    CloseDialog();
}

void RatingManager::CloseDialogBadReview() {
    // The mark is written before the list is refreshed, so the refresh can already see it.
    services::RatingUtils::MarkBadReview(scene_.GetSettingsStore());
    CloseDialog();
    RefillOpportunities();
}

// The dialog messages and the payment both take the amount from here, which keeps the promised and
// the paid sum on one source.
std::int64_t RatingManager::Reward() const { return services::RatingUtils::Reward(scene_); }

void RatingManager::RefillOpportunities() {
    OpportuniesListBehavior::UpdateUserInterface(scene_);
}

// ---- star window --------------------------------------------------------------------------

void RatingDialogWindowBehavior::Start() {
    const Node& window = GetNode();
    stars.clear();
    for (int star = 1; star <= kStars; ++star) {
        Node* node = window.FindDescendant("buttonStar" + std::to_string(star));
        Button* button = node == nullptr ? nullptr : node->GetBehavior<Button>();
        // A missing button is stored as null to keep the positions in step: star 3 must stay at
        // stars[2], where ShowStars looks for it.
        stars.push_back(button);
        if (button != nullptr) button->AddListener([this, star] { SetRating(star); });
    }
    if (Node* node = window.FindDescendant("buttonContinue")) buttonContinue = node->GetBehavior<Button>();
    if (buttonContinue != nullptr) {
        buttonContinue->AddListener([this] { Continue(); });
        // Continue stays disabled until SetRating has been called.
        buttonContinue->interactable = false;
    }
    ShowStars();
    BuildingWindowBehavior::Start();
}

void RatingDialogWindowBehavior::SetRating(int stars_) {
    // Out of range values are pulled in: 7 counts as 5 and -2 as 0, which fills no star.
    rating = std::clamp(stars_, 0, kStars);
    ShowStars();
    if (buttonContinue != nullptr) buttonContinue->interactable = true;
}

bool RatingDialogWindowBehavior::StarFilled(int star) const { return star >= 1 && star <= rating; }

void RatingDialogWindowBehavior::ShowStars() {
    for (int star = 1; star <= static_cast<int>(stars.size()); ++star) {
        if (Button* button = stars[static_cast<std::size_t>(star - 1)]) {
            button->colors.normalColor = StarFilled(star) ? kFilledStar : kEmptyStar;
        }
    }
}

void RatingDialogWindowBehavior::Continue() {
    // A second press must not open a second dialog, and a rating of 0 gives nothing to decide on.
    if (continued_ || rating == 0) return;
    continued_ = true;
    // With positiveRatingMin at 4, three stars lead to the negative dialog and four to the
    // positive one.
    if (rating < positiveRatingMin) {
        manager_->OpenDialogNegative();
    } else {
        manager_->OpenDialogPositive();
    }
    // Calls the base directly, since going on to a dialog is not a dismissal.
    BuildingWindowBehavior::CloseWindow();
}

void RatingDialogWindowBehavior::CloseWindow() {
    // The IsClosing test keeps a repeated close from recording the dismissal again.
    if (!continued_ && !IsClosing()) {
        CityScene& scene = CityOf(*this);
        services::RatingUtils::MarkDismissed(scene.GetSettingsStore(), scene.GetClock());
    }
    BuildingWindowBehavior::CloseWindow();
}

Node& BuildRatingWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kRatingWindowName),
                                                  texts.Translate("RatingDialogPositiveTitle"));
    Node& content = skeleton.content;
    // The height comes to 150 + 90 + 3 * 20 = 300. The Continue button spans y 20 to 110 and the
    // stars 130 to 280, leaving one padding between them and at both ends.
    const float height = kStarSize + kButtonHeight + 3 * kPadding;
    content.Ui().size.y = height;
    const float starsY = height - kPadding - kStarSize;
    for (int star = 1; star <= RatingDialogWindowBehavior::kStars; ++star) {
        // Stars start 200 apart, at x 20, 220, 420, 620 and 820. The last one ends at 970, inside
        // the Continue button's right edge at 1020.
        const float x = kPadding + static_cast<float>(star - 1) * (kStarSize + 50.0f);
        AddTextButton(content, "buttonStar" + std::to_string(star), {x, starsY, kStarSize, kStarSize},
                      std::to_string(star));
    }
    AddTextButton(content, "buttonContinue", {kPadding, kPadding, 1000.0f, kButtonHeight}, texts.Translate("Continue"));
    CityScene& scene = CityOf(skeleton.scroll);
    auto manager = std::make_shared<RatingManager>(scene, environment.Windows());
    // The behavior finds its buttons by name in Start, so the names given above must match the
    // ones it looks up there.
    skeleton.window.AddBehavior<RatingDialogWindowBehavior>(environment, std::move(manager));
    return skeleton.window;
}

void RegisterRatingWindowTemplate(WindowManager& windows) { windows.RegisterTemplate(WindowKind::Rating, BuildRatingWindow); }

}  // namespace bm::ui
