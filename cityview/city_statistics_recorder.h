#pragma once

#include "engine/behavior.h"
#include "platform/city_statistics.h"

#include <string_view>

namespace bm {

class CityScene;

// Takes a sample of the city (money, balance per hour, inhabitants, total wealth, buildings) every
// 10 minutes of play, and one after every catch-up (the persistence owner asks for it through the
// scene's services), into the statistics table, through the CityStatisticsStore in the scene's services.
// A table that cannot be written is logged once and play goes on.
class CityStatisticsRecorder final : public Behavior {
public:
    static constexpr double kSampleEverySeconds = 600.0;
    static constexpr std::string_view kPlaySource = "play";
    static constexpr std::string_view kCatchUpSource = "catch-up";

    explicit CityStatisticsRecorder(CityScene& scene) : scene_(scene) {}
    void Update(double deltaSeconds) override;

    // Records a sample of the city as it is now.
    void Record(std::string_view source);
    CityStatisticsSample Sample(std::string_view source) const;

private:
    CityScene& scene_;
    double playedSeconds_ = 0.0;
    bool failureLogged_ = false;
};

}  // namespace bm
