/*
 * Turns the time since the last save into one catch-up tick for each building. The span is
 * measured, bounded and then handed unchanged to every building, and the result counts successes
 * and failures separately.
 */
#include "saving/offline_catch_up.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_behavior.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"

#include <algorithm>

namespace bm {

OfflineCatchUpResult CatchUpTimeOffline(CityScene& scene, std::int64_t lastSaveUnixSeconds) {
    OfflineCatchUpResult result;
    Log& log = scene.GetLog();
    // Without a last-save time no building ticks and ran stays false, but the load step at the end
    // is still logged.
    if (lastSaveUnixSeconds > 0) {
        result.ran = true;
        result.elapsedSeconds = SaturatingSubtract(scene.GetClock().UnixSeconds(), lastSaveUnixSeconds);
        log.Info("Time passed since last opening: " + std::to_string(result.elapsedSeconds));
        if (result.elapsedSeconds < 0) {
            log.Warning("The clock stands " + std::to_string(SaturatingSubtract(0, result.elapsedSeconds)) +
                        " s before the last save: no offline time is credited");
        }
        // 50,000 s away credits 36,000 and -20 s credits 0; elapsedSeconds keeps the unbounded
        // span for the caller.
        result.creditedSeconds = std::clamp<std::int64_t>(result.elapsedSeconds, 0, kMaximumSecondsOffline);

        for (PlotBehavior* plot : scene.Hub().PlotBehaviors()) {
            BuildingBehavior* building = plot->buildingBehavior;
            if (building == nullptr) continue;
            // Caught inside the loop, so one failing building does not cost the others their tick.
            try {
                building->BuildingBackgroundProcess(true, result.creditedSeconds);
                ++result.buildingsCaughtUp;
            } catch (const std::exception& error) {
                ++result.buildingsFailed;
                log.Error("Catch-up of the building on " + plot->GetPlotId() + " failed", error);
            }
        }
    }
    scene.Persistence().LogTimeSinceLastStep("Catch Up Time Offline Process");
    return result;
}

}  // namespace bm
