#pragma once

#include <cstdint>
#include <string>

namespace bm {
class Random;
}

namespace bm::ui {

// "LoadingImages/LoadingScreen" + a number drawn uniformly from 1 to 5: the picture behind the
// loading screen (the screen's progress is saving/loading_progress.h).
inline constexpr int kLoadingPictureCount = 5;
std::string PickLoadingBackgroundPicture(Random& random);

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
