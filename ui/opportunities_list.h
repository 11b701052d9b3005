#pragma once

#include "engine/behavior.h"
#include "features/opportunities.h"
#include "ui/controls.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <functional>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
}

namespace bm::ui {

inline constexpr std::string_view kOpportunitiesListName = "OpportunitiesList";
inline constexpr std::string_view kOpportunityItemTag = "OpportunityItem";

// One opportunity row ("Row0", "Row1", ... in display order): a button holding "image",
// "title" in the row's colour and "reward".
class OpportunityItemBehavior final : public Behavior {
public:
    void FillUserInterface(const Opportunity& shown, const TextSource& texts);
    void OnItemClicked();
    void SetColor(Color color);

    Text* title = nullptr;
    Text* reward = nullptr;
    Image* image = nullptr;
    Opportunity opportunity;
    std::function<void(OpportunityAction)> onClicked;
};

// The opportunities panel: the rows of ShownOpportunities, the first at the top of the panel
// and each next 110 units lower, rebuilt from scratch on every fill.
class OpportuniesListBehavior final : public Behavior {
public:
    OpportuniesListBehavior(CityScene& scene, const WindowEnvironment& environment)
        : scene_(scene), environment_(environment) {}

    // The referral check of the online services first: a reward found is paid and the panel
    // refills with the wealth it brings.
    void Start() override;
    void FillUserInterface();
    // Refills the panel of the first open window that holds one, if any.
    static void UpdateUserInterface(CityScene& scene);

    // The row actions.
    // The invitation link is made and shared (the online services); the reward comes when a
    // friend has opened it and the panel next finds the record.
    void ShareApp();
    // A video paying the video share of the wealth at the time of the reward.
    void WatchAd();
    // Until ratings are built: the rating window when one exists; nothing is paid here.
    void RateApp();
    void OpenOfferwall();

    const std::vector<OpportunityItemBehavior*>& Rows() const { return rows_; }

private:
    OpportunityConditions Conditions() const;
    void Perform(OpportunityAction action);

    CityScene& scene_;
    WindowEnvironment environment_;
    std::vector<OpportunityItemBehavior*> rows_;
};

// Fills `page` (the clicker window's opportunities tab) with the panel; its node is named
// "OpportunitiesList" and stretches over the page.
OpportuniesListBehavior& BuildOpportunitiesList(Node& page, const WindowEnvironment& environment);

}  // namespace bm::ui
