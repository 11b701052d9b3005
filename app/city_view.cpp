/*
 * Ties the city scene to the code around it: loads the street layout, chooses plot marking
 * colours, finds plots on screen and fills the city with windows or cars for benchmarks. The
 * window manager and the traffic are looked up on each call, so callers get a null, empty or zero
 * result while one is absent. A simulated tap runs through PlotScreenPoint, which may move the
 * camera before the point is written into the input state.
 */
#include "app/city_view.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "cityview/traffic/vehicle_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/input.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <exception>

namespace bm::app {

CityView::CityView(CityScene& city, CityViewCameraBehavior& camera) : city_(city), camera_(camera) {
    const std::string_view asset = city.Hub().UsesLegacyLayout() ? kLegacyLayoutAsset : kCurrentLayoutAsset;
    try {
        layout_ = LoadSceneData(city.Assets(), asset);
        // Reached only once the layout has loaded; if loading throws, the camera keeps the area it
        // had.
        camera.Camera().cityArea =
            CityCamera::Area{layout_.groundMin.x, layout_.groundMin.z, layout_.groundMax.x, layout_.groundMax.z};
    } catch (const std::exception& error) {
        // The plots show without streets; the scene has logged the same problem.
        city.GetLog().Warning(std::string("No streets to draw: ") + error.what());
    }
}

std::optional<ModelColor> CityView::PlotColor(const Node& node, const CityPalette& palette) {
    const auto* plot = node.GetBehavior<PlotBehavior>();
    // No colour means "not a plot", which differs from the normal marking's colour returned at the
    // end.
    if (plot == nullptr) return std::nullopt;
    switch (plot->Marking()) {
        case PlotMarking::Available:
            return palette.plotAvailable;
        case PlotMarking::Unavailable:
            return palette.plotUnavailable;
        case PlotMarking::Emergency:
        case PlotMarking::Tutorial:
            return palette.plotEmergency;
        case PlotMarking::Normal:
            break;
    }
    return palette.plotNormal;
}

Node* CityView::Canvas() const {
    auto* windows = city_.GetServices().Find<ui::WindowManager>();
    if (windows == nullptr) return nullptr;
    // Climbs to the ancestor directly below the root: with root > A > B > container it returns A.
    // A container that is itself the root is returned as it is.
    Node* top = &windows->Container();
    while (top->Parent() != nullptr && top->Parent()->Parent() != nullptr) top = top->Parent();
    return top;
}

const Node* CityView::WindowContainer() const {
    auto* windows = city_.GetServices().Find<ui::WindowManager>();
    return windows != nullptr ? &windows->Container() : nullptr;
}

std::optional<Vec2> CityView::PlotScreenPoint(std::string_view plotId, Vec2 screenSize) const {
    PlotBehavior* plot = city_.Hub().GetPlotById(plotId);
    if (plot == nullptr) return std::nullopt;
    const Node& target = plot->buildingOnPlot != nullptr ? *plot->buildingOnPlot : plot->GetNode();
    // Aim at the middle of the building, not its foot: the plot in front may cover the foot.
    Vec3 aim = target.WorldPosition();
    // Only the height of the centre is added; without bounds the aim stays at the node's position.
    if (target.LocalBounds()) aim = aim + Vec3{0.0f, target.LocalBounds()->Center().y, 0.0f};
    CityCamera& camera = camera_.Camera();
    Vec2 screen = camera.WorldToScreenPoint(aim, screenSize);
    const bool outside = screen.x < 0 || screen.y < 0 || screen.x > screenSize.x || screen.y > screenSize.y;
    if (outside) {
        // Focusing changes the shared camera even though this method is const, so the first
        // projection is stale and the same world point is projected again.
        camera.SetPlotInFocus(target.WorldPosition());
        screen = camera.WorldToScreenPoint(aim, screenSize);
    }
    return screen;
}

bool CityView::TapPlot(std::string_view plotId, InputState& input) const {
    const std::optional<Vec2> screen = PlotScreenPoint(plotId, input.screenSize);
    if (!screen) return false;
    // The input's screenSize must be set beforehand, since the point is computed from it. Only the
    // press is written here, not a release.
    input.mousePosition = *screen;
    input.mouseWentDown[0] = true;
    input.pointerOverInterface = false;
    return true;
}

void CityView::OpenBenchmarkWindows(int count) const {
    auto* windows = city_.GetServices().Find<ui::WindowManager>();
    if (windows == nullptr) return;
    int opened = 0;
    for (const PlotBehavior* plot : city_.Hub().PlotBehaviors()) {
        // Only windows that did open count, so skipped plots use up no number. Zero opens none; a
        // negative count is never reached and so sets no limit.
        if (opened == count) break;
        if (plot->buildingBehavior == nullptr || plot->HasDefaultBuilding()) continue;
        if (Node* window = windows->OpenRealEstateWindow(plot->GetPlotId(), true)) {
            window->SetName(window->Name() + " " + std::to_string(++opened));
        }
    }
}

int CityView::FillStreets(int count) const {
    auto* traffic = city_.GetServices().Find<VehicleManager>();
    if (traffic == nullptr || !traffic->loaded) return 0;
    // Saved cars count: a benchmark run again on the same data folder times the same street.
    const auto onStreet = static_cast<int>(traffic->AllCarsInScene().size());
    // With 12 cars present and 30 wanted, 18 are requested; with 40 present the request is clamped
    // to 0, and no cars are removed.
    return onStreet + traffic->FillStreets(std::max(count - onStreet, 0));
}

std::vector<std::string> CityView::OpenWindowNames() const {
    std::vector<std::string> names;
    const auto* windows = city_.GetServices().Find<ui::WindowManager>();
    if (windows == nullptr) return names;
    for (const Node* window : windows->GetOpenWindows()) {
        if (window->HasTag(ui::kDarkPaneTag)) continue;
        names.push_back(window->Name());
    }
    return names;
}

}  // namespace bm::app
