/*
 * Turns played time and direct requests into rows of city statistics. Update adds up frame times
 * and calls Record when a period is full; Record checks that there is a store and a loaded city,
 * then has Sample gather the figures and appends them.
 */
#include "cityview/city_statistics_recorder.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/company_operations.h"
#include "economy/money_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"

namespace bm {

void CityStatisticsRecorder::Update(double deltaSeconds) {
    playedSeconds_ += deltaSeconds;
    if (playedSeconds_ < kSampleEverySeconds) return;
    // Subtracting keeps the remainder: at 600.4 seconds the next period starts with 0.4. One frame
    // of 1300 seconds records once and leaves 700, so the next frame records again.
    playedSeconds_ -= kSampleEverySeconds;
    Record(kPlaySource);
}

CityStatisticsSample CityStatisticsRecorder::Sample(std::string_view source) const {
    CityStatisticsSample sample;
    sample.takenAtUnixSeconds = scene_.GetClock().UnixSeconds();
    sample.source = std::string(source);
    sample.money = scene_.MoneyLedger().Money();
    // Inhabitants and the buildings' value in one pass over the plots.
    const CityViewManager& hub = scene_.Hub();
    const CityViewManager::PlotSums plots = hub.SumPlots();
    sample.inhabitants = plots.inhabitants;
    sample.totalWealth = hub.GetTotalWealth(plots.buildingsValue);
    sample.buildings = static_cast<std::int64_t>(CityProperties::GetBuildingCount(scene_));
    sample.incomePerHour = GetCityFinancialBalance(scene_).Total();
    return sample;
}

void CityStatisticsRecorder::Record(std::string_view source) {
    CityStatisticsStore* store = scene_.GetServices().Find<CityStatisticsStore>();
    // Nothing is recorded over a city that did not load: its figures are not the player's.
    if (store == nullptr || scene_.Persistence().LoadFailed()) return;
    try {
        // Sample runs inside the try too, so a figure that cannot be computed is handled like a
        // failed write.
        store->Append(Sample(source));
    } catch (const std::exception& error) {
        if (!failureLogged_) scene_.GetLog().Warning(std::string("City statistics not recorded, play goes on: ") + error.what());
        failureLogged_ = true;
    }
}

}  // namespace bm
