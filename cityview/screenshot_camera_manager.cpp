/*
 * Switches between camera views and flips interface layers on key presses.
 * CreateScreenshotCameraManager reads views from a file of JSON lines and puts each on a child
 * node; Start then gathers the player's camera and those children into cameras_, where the
 * position is also the number key. Update polls the keys, SelectCamera moves the enabled and
 * listener flags to one entry, and ActiveCamera returns the selected view. Children added after
 * Start are not seen until it runs again.
 */
#include "cityview/screenshot_camera_manager.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "engine/asset_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/input.h"
#include "platform/save_store.h"
#include "ui/city_interface.h"
#include "ui/user_interface_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace bm {

namespace {

#ifdef NDEBUG
constexpr bool kDeveloperBuild = false;
#else
constexpr bool kDeveloperBuild = true;
#endif

// Keys reach indices 0 to 9; a camera beyond that can be chosen only by calling SelectCamera.
constexpr int kNumberKeys = 10;

// Throws on a wrong shape or a value that is not a number, which makes the loader skip that line
// with a warning.
Vec3 ReadVec3(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3) throw std::runtime_error("wants three numbers");
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

}  // namespace

void ScreenshotCameraManager::Start() {
    cameras_.clear();
    // The player's camera has to come first because Start selects index 0; its null child tells
    // SelectCamera there is no behavior to update.
    cameras_.push_back({&main_.Camera(), nullptr, false, false});
    for (const auto& child : GetNode().Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* camera = child->GetBehavior<ScreenshotCamera>()) {
            cameras_.push_back({&camera->camera, camera, false, false});
        }
    }
    // A list that already has layers, set by a caller or gathered by an earlier Start, is kept as
    // it is.
    if (canvas.empty()) {
        // Every layer of the interface but the menu, which H already hides on its own, and the
        // money counter drawn over them.
        if (auto* interface = scene_.GetServices().Find<ui::CityInterface>()) {
            for (const auto& layer : interface->Canvas().Children()) {
                if (layer.get() != &interface->MenuParent()) canvas.push_back(layer.get());
            }
        }
        if (Node* counter = scene_.Find("MoneyCounter")) canvas.push_back(counter);
    }
    SelectCamera(0);
}

// A missing setting counts as 0, and only the value 1 turns the keys on.
bool ScreenshotCameraManager::KeysEnabled() const {
    return kDeveloperBuild || scene_.GetSettingsStore().GetInt(std::string(ui::kDeveloperSetting), 0) == 1;
}

void ScreenshotCameraManager::Update(double /*deltaSeconds*/) {
    const auto* input = scene_.GetServices().Find<InputState>();
    if (input == nullptr || !KeysEnabled()) return;
    for (int digit = 0; digit < kNumberKeys; ++digit) {
        // Depends on the ten digit keys being consecutive in InputKey. When two go down in one
        // frame, the higher digit with a camera wins.
        if (input->KeyWentDown(static_cast<InputKey>(static_cast<int>(InputKey::Digit0) + digit))) SelectCamera(digit);
    }
    if (input->KeyWentDown(InputKey::H)) ChangeCanvasEnabled();
}

void ScreenshotCameraManager::SelectCamera(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cameras_.size()) return;
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const bool chosen = i == static_cast<std::size_t>(index);
        Entry& entry = cameras_[i];
        entry.enabled = chosen;
        entry.audioListener = chosen;
        // The child's behavior holds its own copy of both flags, so entry and child must change
        // together.
        if (entry.child != nullptr) {
            entry.child->enabled = chosen;
            entry.child->audioListener = chosen;
        }
    }
    selected_ = index;
}

void ScreenshotCameraManager::ChangeCanvasEnabled() {
    for (Node* layer : canvas) {
        // Each layer flips from its own state, so one that was already hidden appears while the
        // others disappear.
        if (layer != nullptr && !layer->IsDestroyed()) layer->SetActive(!layer->IsActiveSelf());
    }
}

const CityCamera& ScreenshotCameraManager::ActiveCamera() const {
    // Before Start the list is empty, and the player's camera is returned instead.
    if (static_cast<std::size_t>(selected_) < cameras_.size())
        return *cameras_[static_cast<std::size_t>(selected_)].camera;
    return main_.Camera();
}

ScreenshotCameraManager& CreateScreenshotCameraManager(CityScene& scene, CityViewCameraBehavior& mainCamera) {
    Node& node = scene.CreateNode(std::string(kScreenshotCameraManagerName));
    auto& manager = node.AddBehavior<ScreenshotCameraManager>(scene, mainCamera);
    const std::optional<std::string> text = scene.Assets().ReadText(kScreenshotCamerasAsset);
    if (!text) return manager;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text->size()) {
        // The last line may lack a newline; start then moves past the end of the text and the loop
        // stops.
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        // Counted before blank and # lines are skipped, so warnings give the line's true place in
        // the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // Caught per line, so a malformed entry loses its own view and the rest still load.
        try {
            const nlohmann::json entry = nlohmann::json::parse(line);
            CityCamera view;
            view.position = ReadVec3(entry.at("position"));
            view.eulerDegrees = ReadVec3(entry.at("euler"));
            view.orthographicSize =
                std::clamp(entry.at("size").get<float>(), kOrthographicSizeMin, kOrthographicSizeMax);
            view.AdaptClipping();
            const std::string name = entry.at("name").get<std::string>();
            // The child is created after every field has been read, so a rejected line leaves no
            // partly filled camera behind.
            node.CreateChild(name).AddBehavior<ScreenshotCamera>().camera = view;
        } catch (const std::exception& error) {
            scene.GetLog().Warning(std::string(kScreenshotCamerasAsset) + " line " + std::to_string(lineNumber) + ": " +
                                   error.what());
        }
    }
    return manager;
}

}  // namespace bm
