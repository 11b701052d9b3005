#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bm {

class SaveDatabase;

// One moment of the city's history, kept for the statistics window.
struct CityStatisticsSample {
    std::int64_t takenAtUnixSeconds = 0;
    // "play" (every 10 minutes of play) or "catch-up" (after time away).
    std::string source;
    std::int64_t money = 0;
    std::int64_t inhabitants = 0;
    std::int64_t totalWealth = 0;
    std::int64_t buildings = 0;
    // The city's balance per hour when the sample was taken; none in samples from before it was kept.
    std::optional<std::int64_t> incomePerHour;
};

// Samples are kept this long, in their own table of the save database: never in the save store,
// so the cloud copy and its merge never see them.
inline constexpr std::int64_t kCityStatisticsKeptSeconds = 365 * 86'400;

class CityStatisticsStore {
public:
    virtual ~CityStatisticsStore() = default;
    // Adds the sample and forgets those older than a year before it. GameError on failure.
    virtual void Append(const CityStatisticsSample& sample) = 0;
    // Every kept sample, oldest first.
    virtual std::vector<CityStatisticsSample> Load() = 0;
};

// The statistics table of the device's save database.
std::unique_ptr<CityStatisticsStore> MakeSqliteCityStatistics(std::shared_ptr<SaveDatabase> database);

}  // namespace bm
