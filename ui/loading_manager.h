#pragma once

#include <cstdint>
#include <string>

namespace bm {
class Random;
}

namespace bm::ui {

// The loading scene's routine, one call per frame: the circle turns, the bar follows the
// city's background load, and once the load is held at 0.9 and the save store has reported
// (loaded or sign-in failed) the bar hides; the frame after that releases the city.
class LoadingManager {
public:
    static constexpr int kLoadingPictureCount = 5;

    // "LoadingImages/LoadingScreen" + a number drawn uniformly from 1 to 5.
    static std::string PickBackgroundPicture(Random& random);

    // The save store's two callbacks (sign-in failed, cloud load complete) both end up here.
    void OnStoreReady() { storeReady_ = true; }
    bool StoreReady() const { return storeReady_; }

    // progress: the background load's progress, 0.9 when the held scene is ready.
    void Update(double deltaSeconds, float progress, bool showsTerrain);

    float CircleRotationDegrees() const { return circleRotation_; }
    bool CircleVisible() const { return circleVisible_; }
    float ProgressBarValue() const { return progressBar_; }
    bool ProgressBarVisible() const { return progressBarVisible_; }
    bool ActivationAllowed() const { return activationAllowed_; }
    // The terrain scene is requested at most once even though two frames pass the ready check.
    bool TerrainRequested() const { return terrainRequested_; }

private:
    bool storeReady_ = false;
    float circleRotation_ = 0.0f;
    bool circleVisible_ = true;
    float progressBar_ = 0.0f;
    bool progressBarVisible_ = true;
    bool activationAllowed_ = false;
    bool terrainRequested_ = false;
};

// The slideshow behind the loading screen: a new picture slides in every 10 seconds.
class LoadingSlideshow {
public:
    struct Slide {
        int picture = 0;
        float offset = 0.0f;  // 0 on screen, -1 one slide width to the left, 1 to the right
        float targetOffset = 0.0f;
    };

    // Picks a random first picture (pictureCount > 0), then advances the index by one.
    void Start(int pictureCount, Random& random);
    void Update(double deltaSeconds);

    const Slide& Current() const { return current_; }
    // The slide moving out, while it moves.
    const Slide* Leaving() const { return hasLeaving_ ? &leaving_ : nullptr; }
    int NextPictureIndex() const { return imageIndex_; }
    double TimeSinceLastImageSwitch() const { return timeSinceLastImageSwitch_; }

private:
    int pictureCount_ = 0;
    int imageIndex_ = 0;
    double timeSinceLastImageSwitch_ = 0.0;
    Slide current_;
    Slide leaving_;
    bool hasLeaving_ = false;
};

}  // namespace bm::ui
