/*
 * Turns the city's samples into a chart line for one metric and one time range. The constructor
 * does the whole calculation: it picks and sorts the samples, rounds the value axis outwards, sets
 * the ticks and gives each point a place from 0 to 1 on both axes. The reading methods change
 * nothing and rely on the points being in time order. Sums run in 128 bits and are narrowed at the
 * end.
 */
#include "ui/statistics_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm::ui {

namespace {

// The difference of two 64-bit values may not fit in 64 bits, such as the largest minus the
// smallest. The prefix keeps pedantic builds from warning about the non-standard type.
__extension__ typedef __int128 Wide;

// Saturates at the 64-bit limits instead of wrapping round.
std::int64_t Narrow(Wide value) {
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::clamp(value, kMin, kMax));
}

// Floor and ceiling of a / b for b > 0.
Wide FloorDiv(Wide a, Wide b) {
    // Division in C++ cuts towards zero, so negative values with a remainder need one less: -7 / 5
    // gives -1, the floor is -2.
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
Wide CeilDiv(Wide a, Wide b) {
    // Here the positive values need the correction: 7 / 5 gives 1, the ceiling is 2, while -7 / 5
    // is already right at -1.
    const Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// An empty span gives 0 instead of a division by zero.
double Fraction(Wide offset, Wide span) {
    return span <= 0 ? 0.0 : static_cast<double>(offset) / static_cast<double>(span);
}

}  // namespace

std::string_view StatisticsMetricName(StatisticsMetric metric) {
    switch (metric) {
        case StatisticsMetric::Money:
            return "Money";
        case StatisticsMetric::IncomePerHour:
            return "IncomePerHour";
        case StatisticsMetric::Inhabitants:
            return "Inhabitants";
        case StatisticsMetric::TotalWealth:
            return "TotalWealth";
        case StatisticsMetric::Buildings:
            return "Buildings";
    }
    return "Money";
}

std::string_view StatisticsRangeName(StatisticsRange range) {
    switch (range) {
        case StatisticsRange::Day:
            return "Day";
        case StatisticsRange::Week:
            return "Week";
        case StatisticsRange::Month:
            return "Month";
        case StatisticsRange::Year:
            return "Year";
    }
    return "Day";
}

std::int64_t StatisticsRangeSeconds(StatisticsRange range) {
    constexpr std::int64_t kDay = 86'400;
    switch (range) {
        case StatisticsRange::Day:
            return kDay;
        case StatisticsRange::Week:
            return 7 * kDay;
        case StatisticsRange::Month:
            return 30 * kDay;
        case StatisticsRange::Year:
            // The year reaches back as far as samples are kept, so the two cannot drift apart.
            return kCityStatisticsKeptSeconds;
    }
    return kDay;
}

bool IsMoneyMetric(StatisticsMetric metric) {
    return metric == StatisticsMetric::Money || metric == StatisticsMetric::IncomePerHour ||
           metric == StatisticsMetric::TotalWealth;
}

// A metric outside the enumeration gives no value, and the constructor then skips the sample.
std::optional<std::int64_t> MetricValue(const CityStatisticsSample& sample, StatisticsMetric metric) {
    switch (metric) {
        case StatisticsMetric::Money:
            return sample.money;
        case StatisticsMetric::IncomePerHour:
            return sample.incomePerHour;
        case StatisticsMetric::Inhabitants:
            return sample.inhabitants;
        case StatisticsMetric::TotalWealth:
            return sample.totalWealth;
        case StatisticsMetric::Buildings:
            return sample.buildings;
    }
    return std::nullopt;
}

// The smallest of 1, 2, 5, 10, 20, 50 and so on whose given number of steps covers the span. For a
// span of 730 in 4 steps, 183 is needed; 100 is too small, so the result is 200.
std::int64_t StatisticsSeries::RoundStep(std::int64_t span, int steps) {
    if (span <= 0 || steps <= 0) return 1;
    const Wide needed = CeilDiv(span, steps);
    for (Wide power = 1;; power *= 10) {
        for (const int factor : {1, 2, 5}) {
            const Wide step = power * factor;
            if (step >= needed) return Narrow(step);
        }
    }
}

StatisticsSeries::StatisticsSeries(const std::vector<CityStatisticsSample>& samples, StatisticsMetric metric,
                                   StatisticsRange range, std::int64_t nowUnixSeconds)
    : metric_(metric), range_(range), start_(nowUnixSeconds - StatisticsRangeSeconds(range)), end_(nowUnixSeconds) {
    for (const CityStatisticsSample& sample : samples) {
        // A sample from after now (the clock was set back) has no place on the axis.
        if (sample.takenAtUnixSeconds < start_ || sample.takenAtUnixSeconds > end_) continue;
        const std::optional<std::int64_t> value = MetricValue(sample, metric);
        if (!value) continue;
        points_.push_back({sample.takenAtUnixSeconds, *value, 0.0, 0.0});
    }
    // Samples taken in the same second keep their given order. PointAt, Outline and Latest depend
    // on this sorting.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const SeriesPoint& a, const SeriesPoint& b) { return a.unixSeconds < b.unixSeconds; });

    Wide low = 0;
    Wide high = 0;
    if (!points_.empty()) {
        const auto [lowest, highest] = std::minmax_element(
            points_.begin(), points_.end(), [](const SeriesPoint& a, const SeriesPoint& b) { return a.value < b.value; });
        low = lowest->value;
        high = highest->value;
    }
    // The minimum of 1 gives equal values, or no points at all, a usable step.
    const std::int64_t step = RoundStep(Narrow(std::max<Wide>(high - low, 1)), kValueTicks - 1);
    // Both ends move outwards to multiples of the step: with a step of 10, values from 95 to 135
    // get an axis from 90 to 140. This can give more ticks than kValueTicks.
    Wide axisMin = FloorDiv(low, step) * step;
    Wide axisMax = CeilDiv(high, step) * step;
    // Happens when the lowest and highest value are the same multiple of the step. Without points
    // the axis runs from 0 to 1.
    if (axisMax == axisMin) axisMax += step;
    axisMin_ = Narrow(axisMin);
    axisMax_ = Narrow(axisMax);
    const Wide valueSpan = static_cast<Wide>(axisMax_) - axisMin_;
    for (Wide tick = axisMin_; tick <= axisMax_; tick += step) {
        valueTicks_.push_back({Fraction(tick - axisMin_, valueSpan), Narrow(tick)});
    }

    const Wide timeSpan = static_cast<Wide>(end_) - start_;
    for (int i = 0; i < kTimeTicks; ++i) {
        // Multiplying before dividing keeps the rounding below one second and puts the last tick
        // exactly on end_.
        const Wide moment = start_ + timeSpan * i / (kTimeTicks - 1);
        timeTicks_.push_back({Fraction(moment - start_, timeSpan), Narrow(moment)});
    }
    // Has to wait until the axes are final, as both places are measured against them.
    for (SeriesPoint& point : points_) {
        point.x = Fraction(static_cast<Wide>(point.unixSeconds) - start_, timeSpan);
        point.y = Fraction(static_cast<Wide>(point.value) - axisMin_, valueSpan);
    }
}

std::optional<SeriesPoint> StatisticsSeries::PointAt(double x) const {
    // Written as a negation so that a NaN is turned away too.
    if (points_.empty() || !(x >= 0.0 && x <= 1.0)) return std::nullopt;
    const auto after = std::lower_bound(points_.begin(), points_.end(), x,
                                        [](const SeriesPoint& point, double place) { return point.x < place; });
    if (after == points_.begin()) return *after;
    if (after == points_.end()) return points_.back();
    const auto before = std::prev(after);
    // The nearer neighbour wins and a tie goes to the later one: between points at 0.25 and 0.75,
    // a reading at 0.5 gives the second.
    return (x - before->x < after->x - x) ? *before : *after;
}

// Thins a long line to at most two points per column, the lowest and the highest, so that short
// peaks stay visible. The newest point may come on top, hence the one extra place reserved.
std::vector<SeriesPoint> StatisticsSeries::Outline(std::size_t columns) const {
    if (columns == 0 || points_.size() <= 2 * columns) return points_;
    std::vector<SeriesPoint> outline;
    outline.reserve(2 * columns + 1);
    std::size_t first = 0;
    while (first < points_.size()) {
        // A point at x = 1 would fall into a column past the end; with 100 columns it goes into
        // number 99.
        const auto column = std::min(columns - 1, static_cast<std::size_t>(points_[first].x * static_cast<double>(columns)));
        std::size_t end = first;
        std::size_t low = first;
        std::size_t high = first;
        while (end < points_.size() &&
               std::min(columns - 1, static_cast<std::size_t>(points_[end].x * static_cast<double>(columns))) == column) {
            if (points_[end].value < points_[low].value) low = end;
            if (points_[end].value > points_[high].value) high = end;
            ++end;
        }
        // The smaller index goes first to keep time order; a column whose values are all equal
        // adds one point.
        outline.push_back(points_[std::min(low, high)]);
        if (low != high) outline.push_back(points_[std::max(low, high)]);
        first = end;
    }
    // The newest sample always ends the line, where the reading starts.
    if (outline.back().unixSeconds != points_.back().unixSeconds) outline.push_back(points_.back());
    return outline;
}

std::optional<SeriesPoint> StatisticsSeries::Latest() const {
    if (points_.empty()) return std::nullopt;
    return points_.back();
}

}  // namespace bm::ui
