#include "ui/city_interface.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/interface_scale.h"
#include "cityview/plot_behavior.h"
#include "ui/building_window_behavior.h"
#include "engine/log.h"
#include "engine/node.h"
#include "features/opportunity_reward.h"
#include "platform/config.h"
#include "platform/device_info.h"
#include "platform/game_services.h"
#include "platform/input.h"
#include "ui/airport_windows.h"
#include "ui/building_list.h"
#include "ui/building_list_panel.h"
#include "ui/building_list_view_behavior.h"
#include "ui/building_window_templates.h"
#include "ui/interface_effects.h"
#include "ui/first_launch.h"
#include "ui/game_services_windows.h"
#include "ui/company_window_templates.h"
#include "ui/layout.h"
#include "ui/postcard_window.h"
#include "ui/rating_window.h"
#include "ui/reward_windows.h"
#include "ui/right_to_left.h"
#include "ui/settings_window.h"
#include "ui/stock_exchange_parts.h"
#include "ui/window_area.h"
#include "ui/two_choice_dialog_behavior.h"

#include <cmath>

namespace bm::ui {

namespace {

// Runs the interface's frame work as a behaviour of its canvas.
class CityInterfaceDriver final : public Behavior {
public:
    explicit CityInterfaceDriver(CityInterface& interface) : interface_(interface) {}
    void Start() override { interface_.Start(); }
    void Update(double deltaSeconds) override { interface_.Update(deltaSeconds); }

private:
    CityInterface& interface_;
};

Node& CreateCanvas(CityScene& scene) {
    Node& canvas = scene.CreateNode(std::string(kCanvasName));
    canvas.Ui().size = CityInterface::kDefaultCanvasSize;
    return canvas;
}

// A layer of the canvas: it fills the canvas and lets taps through to whatever is below.
Node& CreateLayer(Node& canvas, std::string_view name) {
    Panel& layer = AddWidget<Panel>(canvas, std::string(name), {});
    layer.blocksInput = false;
    Stretch(layer.GetNode());
    return layer.GetNode();
}

}  // namespace

Analytics& CityInterface::SceneAnalytics::Target() {
    if (Analytics* registered = scene_.GetServices().Find<Analytics>()) return *registered;
    return memory;
}

Advertising* CityInterface::SceneAdvertising::Target() const {
    return scene_.GetServices().Find<Advertising>();
}

bool CityInterface::SceneAdvertising::IsRewardedVideoAvailable() const {
    const Advertising* target = Target();
    return target != nullptr && target->IsRewardedVideoAvailable();
}

void CityInterface::SceneAdvertising::ShowRewardedVideo(std::function<void()> onRewarded) {
    if (Advertising* target = Target()) target->ShowRewardedVideo(std::move(onRewarded));
}

bool CityInterface::SceneAdvertising::IsOfferwallAvailable() const {
    const Advertising* target = Target();
    return target != nullptr && target->IsOfferwallAvailable();
}

void CityInterface::SceneAdvertising::ShowOfferwall() {
    if (Advertising* target = Target()) target->ShowOfferwall();
}

CityInterface::CityInterface(CityScene& scene)
    : scene_(scene),
      texts_(scene),
      game_(scene, [&scene] { return OpportunityReward::GetRewardRewardedVideo(scene.Hub()); }),
      analytics_(scene),
      advertising_(scene),
      canvas_(&CreateCanvas(scene)),
      menuParent_(&CreateLayer(*canvas_, kMenuParentName)),
      container_(&CreateLayer(*canvas_, kWindowContainerName)),
      overlay_(&CreateLayer(*canvas_, kOverlayName)),
      windows_(std::make_unique<WindowManager>(
          scene, WindowManager::Options{*container_, *overlay_, texts_, &game_, analytics_, advertising_, nullptr})),
      construction_{scene, texts_, *windows_, {}, nullptr, nullptr, {}} {
    // The panels lie above the menu and below every window.
    buildingListPortrait_ = &BuildBuildingListPanel(*canvas_, construction_, false);
    buildingListPortrait_->GetNode().SetSiblingIndex(1);
    buildingListLandscape_ = &BuildBuildingListPanel(*canvas_, construction_, true);
    buildingListLandscape_->GetNode().SetSiblingIndex(2);
    RegisterBuildingWindowTemplates(*windows_);
    RegisterRewardWindowTemplates(*windows_);
    InstallFirstLaunchInterface(*this);
    RegisterAirportWindowTemplates(*windows_);
    RegisterStockExchangeWindowTemplates(*windows_);
    RegisterCompanyWindowTemplates(*windows_);
    InstallSettingsInterface(*this);
    RegisterRatingWindowTemplate(*windows_);
    RegisterPostCardWindowTemplate(*windows_);
    canvas_->AddBehavior<CityInterfaceDriver>(*this);
    scene_.GetServices().Register<CityInterface>(this);
    // The windows' container takes a banner's room; H hides the menu layer (screenshots).
    scene_.GetServices().Register<ContainerSlots>(&containerSlots_);
    container_->AddBehavior<ContainerBehavior>(ContainerBehavior::Mode::Content);
    overlay_->AddBehavior<ContainerBehavior>(ContainerBehavior::Mode::Banner);
    canvas_->AddBehavior<ToggleElementEnable>(menuParent_);
    LayoutPanels();
}

CityInterface::~CityInterface() {
    scene_.GetServices().Unregister<CityInterface>(this);
    scene_.GetServices().Unregister<ContainerSlots>(&containerSlots_);
}

void CityInterface::Start() {
    // In interface units from the first frame, as the presenter sizes it every frame after.
    if (const DeviceInfo* device = scene_.GetServices().Find<DeviceInfo>()) {
        SetCanvasSize(InterfaceCanvasSize(*device));
    }
    if (menu_ == nullptr) InstantiateMenu();
    // Every panel of the scene reads right to left from the first frame on; windows follow as
    // they open.
    if (texts_.RightToLeft()) AdaptForRightToLeft(*canvas_, false);
}

void CityInterface::Update(double deltaSeconds) {
    if (const auto* input = scene_.GetServices().Find<InputState>();
        input != nullptr && input->KeyWentDown(InputKey::Escape)) {
        windows_->CloseTopmostWindow();
    }
    windows_->Update(deltaSeconds);
    const DeviceInfo* device = scene_.GetServices().Find<DeviceInfo>();
    if (device != nullptr) {
        SetCanvasSize(InterfaceCanvasSize(*device));
    } else {
        LayoutPanels();
    }
}

void CityInterface::SetCanvasSize(Vec2 size) {
    canvas_->Ui().size = size;
    LayoutPanels();
    const Vec2 before = fittedCanvasSize_;
    fittedCanvasSize_ = size;
    if (std::abs(before.x - size.x) < 0.5f && std::abs(before.y - size.y) < 0.5f) return;
    // A new interface scale or window size: the open windows fit the new area again (they fit
    // themselves only when they open).
    for (const auto& child : container_->Children()) {
        auto* window = child->IsDestroyed() ? nullptr : child->GetBehavior<BuildingWindowBehavior>();
        if (window == nullptr || !window->Started() || window->IsClosing()) continue;
        window->RefitToArea();
    }
}

void CityInterface::LayoutPanels() {
    // Windows are bounded panels below the money counter on every screen, from the first
    // window on: a window takes its place in the container when it starts.
    const Vec2 size = canvas_->Ui().size;
    LayoutWindowArea(*container_, size);
    LayoutWindowArea(*overlay_, size);
    LayoutConstructionPanel(buildingListPortrait_->GetNode(), false, size);
    LayoutConstructionPanel(buildingListLandscape_->GetNode(), true, size);
}

BuildingListViewBehavior& CityInterface::FindBuildingListView() const {
    return Menu::UseLandscapeBuildingList(scene_) ? *buildingListLandscape_ : *buildingListPortrait_;
}

void CityInterface::InstantiateMenu() {
    menu_ = &ui::InstantiateMenu(*menuParent_, *this);
    // Before the menu starts, so it fans out from its mirrored corner.
    if (texts_.RightToLeft()) AdaptForRightToLeft(menu_->GetNode());
}

void CityInterface::ReloadMenu() {
    if (menu_ != nullptr) {
        menu_->GetNode().Destroy();
        menu_ = nullptr;
    }
    // The panels forget the menu that opened them with it.
    buildingListPortrait_->menu = nullptr;
    buildingListLandscape_->menu = nullptr;
    InstantiateMenu();
}

void CityInterface::LoadConstructionList() {
    for (BuildingList* list : {construction_.buildingList, construction_.buildingListLandscape}) {
        if (list != nullptr) list->LoadList();
    }
}

bool CityInterface::ConstructionListOffersFittingSize(const PlotBehavior& plot) {
    // Placement started without the strip (by the tutorial, say) measures the entry it places.
    const BuildingPrefabProperties* placing = scene_.Hub().selectedBuildingPrefabProperties;
    // With nothing being placed the list offers no sizes and restricts nothing.
    if (placing == nullptr) return true;
    if (placing != construction_.buildingSizesEntry) construction_.CalculateBuildingSizes(*placing);
    return plot.AnyBuildingFitsOnPlot(construction_.buildingSizes);
}

void CityInterface::ConstructionListBuildingBuilt(PlotBehavior& plot, std::int64_t price) {
    if (BuildingList* list = FindBuildingList()) {
        list->BuildingBuilt(plot, price);
        return;
    }
    scene_.GetLog().Info("A building was placed on " + plot.GetPlotId() + " without a construction strip shown");
}

void CityInterface::OpenBuildingList(Menu& menu, bool landscape) {
    BuildingListViewBehavior& panel = landscape ? *buildingListLandscape_ : *buildingListPortrait_;
    panel.menu = &menu;
    panel.Open();
}

void CityInterface::OpenLeaderboards() {
    const GameConfig* config = scene_.GetServices().Find<GameConfig>();
    if (config == nullptr || config->leaderboardsActivated) {
        if (showLeaderboardsOverlay) {
            showLeaderboardsOverlay();
        } else {
            OpenLeaderboardsWindow(*windows_, scene_.GetServices().Find<GameServices>());
        }
        return;
    }
    auto dialog = std::make_shared<DialogHandle>();
    TwoChoiceDialogBehavior& opened = windows_->OpenTwoChoiceDialogWindow(
        "Leaderboards not activated in this build",
        "In order to ensure the integrity of the leaderboard for future players, this feature is not activated in "
        "this build.",
        texts_.Translate("Okay"), "",
        [dialog] {
            if (TwoChoiceDialogBehavior* shown = dialog->Get()) shown->CloseWindow();
        },
        {});
    *dialog = opened.Handle();
}

void CityInterface::OpenAchievements() {
    if (showAchievementsOverlay) {
        showAchievementsOverlay();
        return;
    }
    OpenAchievementsWindow(*windows_, scene_.GetServices().Find<GameServices>());
}

}  // namespace bm::ui
