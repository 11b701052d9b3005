#pragma once

#include <cstdint>

namespace bm {

class Log;
class SaveStore;

// The loading scene's logic without its pictures: the save store is started and reports back
// (loaded or sign-in failed, both set the store-ready flag); the city loads in the background
// with its activation held, its progress stopping at 0.9; the first frame that finds the load
// held and the store ready hides the bar and the circle and asks for the terrain, the next one
// releases the city. The terrain is asked for once, and only on devices with more than
// 2500 MB of memory.
class LoadingProgress {
public:
    static constexpr float kHeldProgress = 0.9f;
    static constexpr std::int32_t kTerrainAboveMemoryMb = 2500;
    static constexpr float kCircleDegreesPerSecond = 200.0f;

    explicit LoadingProgress(std::int32_t systemMemoryMb) : systemMemoryMb_(systemMemoryMb) {}

    // Starts the store; its two callbacks log and set the store-ready flag. A store that
    // reports at once is ready when this returns.
    void StartSaveStore(SaveStore& store, Log& log);
    void OnStoreReady() { storeReady_ = true; }
    bool StoreReady() const { return storeReady_; }

    // One frame of the city-loading routine. loadProgress: the background load's progress,
    // which stops at 0.9 while the city's activation is held.
    void Frame(double deltaSeconds, float loadProgress);

    float ProgressBarValue() const { return progressBar_; }
    bool ProgressBarVisible() const { return progressBarVisible_; }
    float CircleRotationDegrees() const { return circleRotation_; }
    bool CircleVisible() const { return circleVisible_; }
    // The city may activate (it replaces the loading scene).
    bool ActivationAllowed() const { return activationAllowed_; }
    bool ShowsTerrain() const { return systemMemoryMb_ > kTerrainAboveMemoryMb; }
    // How often the terrain scene was asked for: 0 or 1.
    int TerrainSceneRequests() const { return terrainRequests_; }

private:
    std::int32_t systemMemoryMb_;
    bool storeReady_ = false;
    float progressBar_ = 0.0f;
    bool progressBarVisible_ = true;
    float circleRotation_ = 0.0f;
    bool circleVisible_ = true;
    bool activationAllowed_ = false;
    int terrainRequests_ = 0;
};

}  // namespace bm
