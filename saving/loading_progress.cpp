/*
 * Advances the loading screen frame by frame until the city may activate, which takes both a load
 * held at 0.9 and the store's report.
 */
#include "saving/loading_progress.h"

#include "engine/log.h"
#include "platform/save_store.h"

#include <algorithm>
#include <cmath>

namespace bm {

// The callbacks capture this object and the log by reference, so both must outlive the store's
// report.
void LoadingProgress::StartSaveStore(SaveStore& store, Log& log) {
    store.Initialise(
        [this, &log] {
            log.Info("Save store loaded");
            OnStoreReady();
        },
        [this, &log] {
            log.Info("Save store loaded (sign-in failed, running on the device copy)");
            OnStoreReady();
        });
}

void LoadingProgress::Frame(double deltaSeconds, float loadProgress) {
    if (activationAllowed_) return;
    circleRotation_ = std::fmod(circleRotation_ + kCircleDegreesPerSecond * static_cast<float>(deltaSeconds), 360.0f);
    // Stretches the held range over the whole bar: a progress of 0.45 shows as 0.5.
    progressBar_ = std::clamp(loadProgress / kHeldProgress, 0.0f, 1.0f);
    if (loadProgress < kHeldProgress || !storeReady_) return;
    // Tested before the bar is hidden below, so the first ready frame hides it and the next one
    // releases the city.
    if (!progressBarVisible_) activationAllowed_ = true;
    progressBarVisible_ = false;
    circleVisible_ = false;
    // Both ready frames pass here; the city expects a single terrain scene beside it.
    if (ShowsTerrain() && terrainRequests_ == 0) ++terrainRequests_;
}

}  // namespace bm
