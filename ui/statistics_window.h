#pragma once

#include "platform/city_statistics.h"
#include "ui/building_window_behavior.h"
#include "ui/statistics_series.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm::ui {

class LineGraph;
class TextSource;
class WindowManager;

inline constexpr std::string_view kStatisticsWindowName = "StatisticsWindow";

// The city's history as line graphs: one button per metric ("buttonMoney", "buttonIncomePerHour",
// "buttonInhabitants", "buttonTotalWealth", "buttonBuildings"), one per time range ("buttonDay",
// "buttonWeek", "buttonMonth", "buttonYear"), the graph ("graph") with its value ticks
// ("textValueTick0"...) and time ticks ("textTimeTick0"...), and the reading ("textReading"): the
// point under the pointer, or the newest one. The samples come from the statistics table of the
// save (CityStatisticsStore in the scene's services); a table that cannot be read is said so in
// "textStatisticsMessage", and the game goes on.
class StatisticsWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void Start() override;
    void FillUserInterface() override;
    void ShowMetric(StatisticsMetric metric);
    void ShowRange(StatisticsRange range);
    // The pointer at a place along the graph's width (0 left, 1 right); none: it left.
    void ReadAt(std::optional<float> x);

    StatisticsMetric metric = StatisticsMetric::Money;
    StatisticsRange range = StatisticsRange::Week;
    const std::optional<StatisticsSeries>& Series() const { return series_; }

private:
    void LoadSamples();
    void Redraw();
    void ShowReading(const std::optional<SeriesPoint>& point);

    std::vector<CityStatisticsSample> samples_;
    std::optional<std::string> loadProblem_;
    std::optional<StatisticsSeries> series_;
    LineGraph* graph_ = nullptr;
};

// The culture's text for a value of the metric (money with its currency, counts as numbers).
std::string FormatMetricValue(const TextSource& texts, StatisticsMetric metric, std::int64_t value);

Node& BuildStatisticsWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
void RegisterStatisticsWindowTemplate(WindowManager& windows);

}  // namespace bm::ui
