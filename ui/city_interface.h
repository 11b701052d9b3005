#pragma once

#include "engine/math_types.h"
#include "platform/advertising.h"
#include "platform/analytics.h"
#include "platform/memory_analytics.h"
#include "ui/city_game_access.h"
#include "ui/construction_context.h"
#include "ui/main_menu.h"
#include "ui/scene_text_source.h"
#include "ui/interface_effects.h"
#include "ui/window_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace bm {
class CityScene;
class Node;
class PlotBehavior;
}  // namespace bm

namespace bm::ui {

class BuildingList;
class BuildingListViewBehavior;

// Object names of the interface's nodes.
inline constexpr std::string_view kCanvasName = "Canvas";
inline constexpr std::string_view kMenuParentName = "MenuParent";
inline constexpr std::string_view kWindowContainerName = "WindowContainer";
inline constexpr std::string_view kOverlayName = "Overlay";

// The interface of a city scene, which the city view hub owns: the canvas with, in drawing
// order, the main menu, the two construction panels, the window container and the overlay
// (message strips, error panel); the window manager with the windows registered so far; and
// the main menu's targets. It registers itself in the scene's services.
//
// Analytics go to the Analytics registered in the scene's services (the program's), else
// into memory; rewarded videos come from the registered Advertising, else there are none.
class CityInterface final : public MenuTarget {
public:
    // Canvas size without a DeviceInfo (a portrait phone).
    static constexpr Vec2 kDefaultCanvasSize{1080.0f, 1920.0f};

    explicit CityInterface(CityScene& scene);
    ~CityInterface() override;
    CityInterface(const CityInterface&) = delete;
    CityInterface& operator=(const CityInterface&) = delete;

    // The first frame: the canvas takes the screen's size and the menu comes up.
    void Start();
    // Every frame: the open-window bookkeeping and the canvas following the screen. (The
    // interface manager watches the screen's orientation and calls ReloadMenu on a turn.)
    void Update(double deltaSeconds);
    // The presenter's canvas, in interface units.
    void SetCanvasSize(Vec2 size);

    Node& Canvas() const { return *canvas_; }
    Node& MenuParent() const { return *menuParent_; }
    Node& WindowContainer() const { return *container_; }
    WindowManager& Windows() { return *windows_; }
    const WindowManager& Windows() const { return *windows_; }
    CityGameAccess& Game() { return game_; }
    const TextSource& Texts() const { return texts_; }
    ConstructionContext& Construction() { return construction_; }

    // The hub's two construction panels, and the one of the screen's orientation.
    BuildingListViewBehavior& BuildingListPortrait() const { return *buildingListPortrait_; }
    BuildingListViewBehavior& BuildingListLandscape() const { return *buildingListLandscape_; }
    BuildingListViewBehavior& FindBuildingListView() const;
    // The strip the panel of the screen's orientation shows, or null.
    BuildingList* FindBuildingList() const { return construction_.FindBuildingList(); }

    // The main menu: created first among its parent's children; a reload creates it anew.
    Menu* GetMenu() const { return menu_; }
    void InstantiateMenu();
    void ReloadMenu();
    // Every strip shown loads its tiles again (after a price change).
    void LoadConstructionList();

    // What the hub's placement steps ask of the construction list.
    bool ConstructionListOffersFittingSize(const PlotBehavior& plot);
    void ConstructionListBuildingBuilt(PlotBehavior& plot, std::int64_t price);

    // The main menu's items.
    void OpenBuildingList(Menu& menu, bool landscape) override;
    void OpenCityWindow() override { windows_->OpenCityWindow(false); }
    void OpenBuildingFinderWindow() override { windows_->OpenBuildingFinderWindow(false); }
    void OpenSettingsWindow() override { windows_->OpenSettingsWindow(false); }
    void Share() override { windows_->Share(); }
    // The game service's overlay when the build switch leaderboards_activated is on, else a
    // one-button dialog saying that leaderboards are off in this build.
    void OpenLeaderboards() override;
    void OpenAchievements() override;

    // The game service's overlays (the program sets them; without them a request is logged).
    std::function<void()> showLeaderboardsOverlay;
    std::function<void()> showAchievementsOverlay;

private:
    // Analytics and advertising as registered in the scene's services when they are used.
    class SceneAnalytics final : public Analytics {
    public:
        explicit SceneAnalytics(CityScene& scene) : scene_(scene) {}
        void SetCollectionEnabled(bool enabled) override { Target().SetCollectionEnabled(enabled); }
        void SetUserId(const std::string& userId) override { Target().SetUserId(userId); }
        void SetUserProperty(const std::string& name, const std::string& value) override {
            Target().SetUserProperty(name, value);
        }
        void LogEvent(const std::string& name) override { Target().LogEvent(name); }
        // Events logged while the scene had no analytics of its own.
        MemoryAnalytics memory;

    private:
        Analytics& Target();
        CityScene& scene_;
    };
    class SceneAdvertising final : public Advertising {
    public:
        explicit SceneAdvertising(CityScene& scene) : scene_(scene) {}
        bool IsRewardedVideoAvailable() const override;
        void ShowRewardedVideo(std::function<void()> onRewarded) override;
        bool IsOfferwallAvailable() const override;
        void ShowOfferwall() override;

    private:
        Advertising* Target() const;
        CityScene& scene_;
    };

    CityScene& scene_;
    SceneTextSource texts_;
    CityGameAccess game_;
    SceneAnalytics analytics_;
    SceneAdvertising advertising_;
    Node* canvas_ = nullptr;
    Node* menuParent_ = nullptr;
    Node* container_ = nullptr;
    Node* overlay_ = nullptr;
    ContainerSlots containerSlots_;
    void LayoutPanels();
    std::unique_ptr<WindowManager> windows_;
    ConstructionContext construction_;
    BuildingListViewBehavior* buildingListPortrait_ = nullptr;
    BuildingListViewBehavior* buildingListLandscape_ = nullptr;
    Menu* menu_ = nullptr;
    // The canvas size the open windows were last fitted to (the presenter may size the canvas
    // before the interface's own update sees it).
    Vec2 fittedCanvasSize_;
};

}  // namespace bm::ui
