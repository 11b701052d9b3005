/*
 * Picks the loading screen's picture and runs the slideshow behind it. Start chooses the first
 * slide; Update then moves the slides each frame and, when the timer runs out, turns the current
 * slide into the leaving one and brings in the next from the left.
 */
#include "ui/loading_slideshow.h"

#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace bm::ui {
namespace {

// Slides move at one slide width per second.
constexpr float kSlideSpeed = 1.0f;

float MoveToward(float value, float target, float step) {
    // Returns the target itself on the last step, which lets Update test the offsets for equality.
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

std::string PickLoadingBackgroundPicture(Random& random) {
    // Range leaves out its upper bound, hence the + 1.
    return "LoadingImages/LoadingScreen" + std::to_string(random.Range(1, kLoadingPictureCount + 1));
}

void LoadingSlideshow::Start(int pictureCount, Random& random) {
    pictureCount_ = std::max(pictureCount, 0);
    timeSinceLastImageSwitch_ = 0.0;
    hasLeaving_ = false;
    if (pictureCount_ == 0) return;
    imageIndex_ = random.Range(0, pictureCount_);
    current_ = {imageIndex_, 0.0f, 0.0f};
    imageIndex_ = (imageIndex_ + 1) % pictureCount_;
}

void LoadingSlideshow::Update(double deltaSeconds) {
    const float step = static_cast<float>(deltaSeconds) * kSlideSpeed;
    current_.offset = MoveToward(current_.offset, current_.targetOffset, step);
    if (hasLeaving_) {
        leaving_.offset = MoveToward(leaving_.offset, leaving_.targetOffset, step);
        if (leaving_.offset == leaving_.targetOffset) hasLeaving_ = false;
    }
    if (pictureCount_ == 0) return;
    timeSinceLastImageSwitch_ += deltaSeconds;
    if (timeSinceLastImageSwitch_ <= 10.0) return;
    timeSinceLastImageSwitch_ = 0.0;
    // The current slide moves one width to the right; the new one comes in from the left.
    leaving_ = current_;
    leaving_.targetOffset = current_.targetOffset + 1.0f;
    hasLeaving_ = true;
    current_ = {imageIndex_, -1.0f, 0.0f};
    // Wraps after the last picture: with 5 pictures, index 4 is followed by 0.
    imageIndex_ = (imageIndex_ + 1) % pictureCount_;
}

}  // namespace bm::ui
