#pragma once

#include "cityview/city_camera.h"
#include "engine/behavior.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace bm {

class CityScene;
class CityViewCameraBehavior;
class Node;

inline constexpr std::string_view kScreenshotCameraManagerName = "ScreenshotCameraManager";
inline constexpr std::string_view kScreenshotCamerasAsset = "Scenes/ScreenshotCameras.jsonl";

// One camera of the screenshot rig, on a child object of the rig.
class ScreenshotCamera final : public Behavior {
public:
    CityCamera camera;
    bool enabled = false;
    bool audioListener = false;
};

// The rig for marketing pictures: the player's camera first, then the camera of each child
// object in order. The city is seen through the one selected. In a developer run (the
// "developer" setting, or a developer build) keys 0 to 9 select a camera and H flips the
// interface layers in `canvas`.
class ScreenshotCameraManager final : public Behavior {
public:
    ScreenshotCameraManager(CityScene& scene, CityViewCameraBehavior& mainCamera) : scene_(scene), main_(mainCamera) {}

    // Collects the cameras and selects camera 0.
    void Start() override;
    void Update(double deltaSeconds) override;

    // Enables the camera at `index` and its audio listener, disables all others; an index
    // without a camera changes nothing.
    void SelectCamera(int index);
    // Flips each listed layer between shown and hidden.
    void ChangeCanvasEnabled();

    std::size_t CameraCount() const { return cameras_.size(); }
    int SelectedCamera() const { return selected_; }
    bool CameraEnabled(std::size_t index) const { return index < cameras_.size() && cameras_[index].enabled; }
    bool AudioListenerEnabled(std::size_t index) const {
        return index < cameras_.size() && cameras_[index].audioListener;
    }
    // The camera the city is seen through: the player's unless another is selected.
    const CityCamera& ActiveCamera() const;
    // Keys work in a developer build or with the "developer" setting on.
    bool KeysEnabled() const;

    // The interface layers H hides.
    std::vector<Node*> canvas;

private:
    struct Entry {
        CityCamera* camera;
        ScreenshotCamera* child;  // null for the player's camera
        bool enabled;
        bool audioListener;
    };
    CityScene& scene_;
    CityViewCameraBehavior& main_;
    std::vector<Entry> cameras_;
    int selected_ = 0;
};

// The rig under "ScreenshotCameraManager" with a child camera for each line of
// kScreenshotCamerasAsset (none when the asset is missing or a line is malformed: logged).
ScreenshotCameraManager& CreateScreenshotCameraManager(CityScene& scene, CityViewCameraBehavior& mainCamera);

}  // namespace bm
