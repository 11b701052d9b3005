#pragma once

#include "platform/city_statistics.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bm::ui {

// What a graph of the statistics window shows.
enum class StatisticsMetric : std::uint8_t { Money, IncomePerHour, Inhabitants, TotalWealth, Buildings };
// How far back it reaches from now.
enum class StatisticsRange : std::uint8_t { Day, Week, Month, Year };

inline constexpr StatisticsMetric kStatisticsMetrics[] = {StatisticsMetric::Money, StatisticsMetric::IncomePerHour,
                                                          StatisticsMetric::Inhabitants, StatisticsMetric::TotalWealth,
                                                          StatisticsMetric::Buildings};
inline constexpr StatisticsRange kStatisticsRanges[] = {StatisticsRange::Day, StatisticsRange::Week,
                                                        StatisticsRange::Month, StatisticsRange::Year};

// The metric's name in widget names and translation keys ("Money", "IncomePerHour", ...).
std::string_view StatisticsMetricName(StatisticsMetric metric);
std::string_view StatisticsRangeName(StatisticsRange range);
std::int64_t StatisticsRangeSeconds(StatisticsRange range);
// Money, income and wealth are amounts of money; the rest are counts.
bool IsMoneyMetric(StatisticsMetric metric);
// The metric's value in a sample; none when the sample does not have it (income in samples
// from before it was kept).
std::optional<std::int64_t> MetricValue(const CityStatisticsSample& sample, StatisticsMetric metric);

struct SeriesPoint {
    std::int64_t unixSeconds = 0;
    std::int64_t value = 0;
    // Place in the plot: 0 at the left (oldest) and bottom, 1 at the right (now) and top.
    double x = 0.0;
    double y = 0.0;
};

struct AxisTick {
    double fraction = 0.0;  // along the axis, 0 at the left or bottom
    std::int64_t value = 0;  // the number on the value axis, the moment on the time axis
};

// One metric over one time range, as a line graph lays it out: the samples in the range (oldest
// first), a value axis of round steps (1, 2 or 5 times a power of ten) that holds every point,
// evenly spaced ticks on the time axis, and the point a pointer at some place reads.
class StatisticsSeries {
public:
    static constexpr int kValueTicks = 5;
    static constexpr int kTimeTicks = 5;

    StatisticsSeries(const std::vector<CityStatisticsSample>& samples, StatisticsMetric metric, StatisticsRange range,
                     std::int64_t nowUnixSeconds);

    StatisticsMetric Metric() const { return metric_; }
    StatisticsRange Range() const { return range_; }
    std::int64_t Start() const { return start_; }
    std::int64_t End() const { return end_; }
    const std::vector<SeriesPoint>& Points() const { return points_; }
    bool Empty() const { return points_.empty(); }
    std::int64_t AxisMinimum() const { return axisMin_; }
    std::int64_t AxisMaximum() const { return axisMax_; }
    const std::vector<AxisTick>& ValueTicks() const { return valueTicks_; }
    const std::vector<AxisTick>& TimeTicks() const { return timeTicks_; }

    // The point nearest along the time axis to a place in the plot (0 left, 1 right), the later
    // one on a tie; none without points or outside the plot.
    std::optional<SeriesPoint> PointAt(double x) const;
    // The points to draw across `columns` columns of the plot: all of them when they are fewer,
    // otherwise the lowest and the highest of each column in time order, so a year of samples
    // keeps its dips and peaks in a few hundred points.
    std::vector<SeriesPoint> Outline(std::size_t columns) const;
    // The newest point; none without points.
    std::optional<SeriesPoint> Latest() const;

    // A round step (1, 2 or 5 × 10^n, at least 1) that covers span in at most `steps` steps.
    static std::int64_t RoundStep(std::int64_t span, int steps);

private:
    StatisticsMetric metric_;
    StatisticsRange range_;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    std::vector<SeriesPoint> points_;
    std::int64_t axisMin_ = 0;
    std::int64_t axisMax_ = 1;
    std::vector<AxisTick> valueTicks_;
    std::vector<AxisTick> timeTicks_;
};

}  // namespace bm::ui
