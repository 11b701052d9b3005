#include "ui/opportunities_list.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/advertising.h"
#include "platform/clipboard.h"
#include "platform/config.h"
#include "saving/save_load_manager.h"
#include "services/online_services_manager.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

constexpr float kRowHeight = 100.0f;
constexpr float kMargin = 20.0f;
constexpr float kIconSize = 80.0f;

Color ColorOf(const Opportunity& opportunity) {
    return {static_cast<float>(opportunity.red) / 255.0f, static_cast<float>(opportunity.green) / 255.0f,
            static_cast<float>(opportunity.blue) / 255.0f, 1.0f};
}

OpportunityItemBehavior& BuildRow(Node& panel, int index) {
    Button& row = AddWidget<Button>(panel, "Row" + std::to_string(index), {});
    Node& node = row.GetNode();
    node.AddTag(kOpportunityItemTag);
    row.anchorMin = {0.0f, 1.0f};
    row.anchorMax = {1.0f, 1.0f};
    row.pivot = {0.5f, 1.0f};
    node.Ui().position = {0.0f, -kMargin - kOpportunityRowSpacing * static_cast<float>(index)};
    node.Ui().size = {-2 * kMargin, kRowHeight};
    auto& item = node.AddBehavior<OpportunityItemBehavior>();
    item.image = &AddWidget<Image>(node, "image", {10.0f, 10.0f, kIconSize, kIconSize});
    Text& title = AddText(node, "title", {}, "", 32.0f);
    Stretch(title.GetNode(), {kIconSize + 30.0f, 0.0f}, {260.0f, 0.0f});
    title.bold = true;
    item.title = &title;
    Text& reward = AddText(node, "reward", {}, "", 30.0f, TextAlignment::MiddleRight);
    reward.anchorMin = {1.0f, 0.0f};
    reward.anchorMax = {1.0f, 1.0f};
    reward.pivot = {1.0f, 0.5f};
    reward.GetNode().Ui().position = {-20.0f, 0.0f};
    reward.GetNode().Ui().size = {240.0f, 0.0f};
    item.reward = &reward;
    row.AddListener([&item] { item.OnItemClicked(); });
    return item;
}

}  // namespace

void OpportunityItemBehavior::FillUserInterface(const Opportunity& shown, const TextSource& texts) {
    opportunity = shown;
    if (title != nullptr) title->SetText(texts.Translate(shown.title));
    if (reward != nullptr) reward->SetText(shown.reward.Shown() ? texts.FormatMoney(shown.reward.moneyReward, false) : "");
    if (image != nullptr) image->picture = shown.sprite;
    SetColor(ColorOf(shown));
}

void OpportunityItemBehavior::OnItemClicked() {
    if (onClicked) onClicked(opportunity.action);
}

void OpportunityItemBehavior::SetColor(Color color) {
    if (title != nullptr) title->color = color;
}

OpportunityConditions OpportuniesListBehavior::Conditions() const {
    OpportunityConditions conditions;
    CityScene& scene = scene_;
    if (const GameConfig* config = scene.GetServices().Find<GameConfig>()) {
        conditions.rateAppActivated = config->rateAppActivated;
    }
    // Eligible without the time limit: the player has not answered a rating prompt yet.
    conditions.eligibleForReview = scene.GetSettingsStore().GetString("reviewed", "false") == "false";
    if (const Advertising* advertising = environment_.advertising) {
        conditions.rewardedVideoAvailable = advertising->IsRewardedVideoAvailable();
        conditions.offerwallAvailable = advertising->IsOfferwallAvailable();
    }
    return conditions;
}

void OpportuniesListBehavior::FillUserInterface() {
    for (OpportunityItemBehavior* row : rows_) row->GetNode().Destroy();
    rows_.clear();
    const std::vector<Opportunity> shown = ShownOpportunities(Conditions(), scene_.Hub().GetTotalWealth());
    int index = 0;
    for (const Opportunity& opportunity : shown) {
        OpportunityItemBehavior& row = BuildRow(GetNode(), index++);
        row.FillUserInterface(opportunity, environment_.Texts());
        row.onClicked = [this](OpportunityAction action) { Perform(action); };
        rows_.push_back(&row);
    }
}

void OpportuniesListBehavior::UpdateUserInterface(CityScene& scene) {
    auto* windows = scene.GetServices().Find<WindowManager>();
    if (windows == nullptr) return;
    for (const auto& window : windows->Container().Children()) {
        if (window->IsDestroyed()) continue;
        if (auto* list = window->GetBehaviorInDescendants<OpportuniesListBehavior>()) {
            list->FillUserInterface();
            return;
        }
    }
}

void OpportuniesListBehavior::Perform(OpportunityAction action) {
    switch (action) {
        case OpportunityAction::RateApp:
            RateApp();
            break;
        case OpportunityAction::ShareApp:
            ShareApp();
            break;
        case OpportunityAction::WatchAd:
            WatchAd();
            break;
        case OpportunityAction::OpenOfferwall:
            OpenOfferwall();
            break;
    }
}

void OpportuniesListBehavior::Start() {
    if (auto* online = services::OnlineServicesManager::FindOnlineServicesManager(scene_)) online->CheckForReferralReward();
    FillUserInterface();
}

void OpportuniesListBehavior::ShareApp() {
    if (auto* online = services::OnlineServicesManager::FindOnlineServicesManager(scene_)) {
        online->CreateLink();
        online->OpenShareInvitationMenuWhenReady();
        return;
    }
    const TextSource& texts = environment_.Texts();
    std::string link;
    if (const GameConfig* config = scene_.GetServices().Find<GameConfig>()) link = config->Service("store_page_url");
    if (link.empty()) link = scene_.Persistence().GetUserIdAndGenerateIfNeeded();
    const std::string invitation = FillPlaceholder(texts.Translate("ShareText"), link, 0);
    if (auto* clipboard = scene_.GetServices().Find<Clipboard>()) {
        clipboard->SetText(invitation);
        if (environment_.windows != nullptr) {
            environment_.windows->ShowPlayerMessage(texts.Translate("ShareTitle"), texts.Translate("InvitationCopied"));
        }
        return;
    }
    scene_.GetLog().Info("No clipboard to copy the invitation to: " + invitation);
}

void OpportuniesListBehavior::WatchAd() {
    Advertising* advertising = environment_.advertising;
    if (advertising == nullptr || !advertising->IsRewardedVideoAvailable()) return;
    GameAccess* game = environment_.game;
    WindowManager* windows = environment_.windows;
    advertising->ShowRewardedVideo([game, windows] {
        if (game == nullptr) return;
        // The wealth of the moment the reward comes, not of the moment the row was shown.
        const std::int64_t reward = game->RewardedVideoReward();
        game->AddMoney(reward);
        if (windows != nullptr) windows->OpenOpportunityRewardDialog(reward);
    });
}

void OpportuniesListBehavior::RateApp() {
    if (environment_.windows != nullptr) environment_.windows->OpenRatingWindow();
}

void OpportuniesListBehavior::OpenOfferwall() {
    if (environment_.advertising != nullptr) environment_.advertising->ShowOfferwall();
}

OpportuniesListBehavior& BuildOpportunitiesList(Node& page, const WindowEnvironment& environment) {
    auto* scene = dynamic_cast<CityScene*>(&page.GetScene());
    if (scene == nullptr) throw GameError("The opportunities need a city scene");
    Panel& panel = AddWidget<Panel>(page, std::string(kOpportunitiesListName), {});
    panel.blocksInput = false;
    Stretch(panel.GetNode());
    return panel.GetNode().AddBehavior<OpportuniesListBehavior>(*scene, environment);
}

}  // namespace bm::ui
