// The statistics window's series (time range, value axis, reading under the pointer) and the
// window itself over a city with a history.
#include "engine/game_error.h"
#include "platform/city_statistics.h"
#include "ui/city_window.h"
#include "ui/line_graph.h"
#include "ui/statistics_series.h"
#include "ui/statistics_window.h"
#include "ui/window_manager.h"

#include "city_ui_fixture.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace bm {
namespace {

using ui::StatisticsMetric;
using ui::StatisticsRange;
using ui::StatisticsSeries;

// The series tests give sample times as seconds before this fixed moment, so their results do not
// hang on the real clock.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kHour = 3600;

// Twice the money as the total wealth, held at the ends of the range for the extreme amounts.
std::int64_t Doubled(std::int64_t money) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The amount is compared with half of each limit before it is multiplied, because the product
    // of too large an amount would already have overflowed a signed integer.
    return money > kMax / 2 ? kMax : (money < kMin / 2 ? kMin : money * 2);
}

// A negative secondsAgo puts the sample after now. The income may be missing: nullopt makes a
// sample without a balance, while the default 0 is a real value and gives a point.
CityStatisticsSample Sample(std::int64_t secondsAgo, std::int64_t money, std::optional<std::int64_t> income = 0) {
    CityStatisticsSample sample{kNow - secondsAgo, "play", money, 10, Doubled(money), 3};
    sample.incomePerHour = income;
    return sample;
}

TEST(StatisticsSeriesTest, RoundStepsCoverTheSpanInAtMostTheSteps) {
    struct Case {
        std::int64_t span;
        int steps;
        std::int64_t step;
    };
    // The expected steps are 1, 2 or 5 times a power of ten, the smallest that covers the span: 5
    // / 4 = 1.25 goes up to 2, 9 / 4 = 2.25 up to 5, 21 / 4 = 5.25 up to 10. A span of 0 still
    // gives 1, not 0. In the last case four steps make 2 * 10^19, more than an int64 holds, so
    // multiplying step and count in that type would overflow.
    for (const Case& c : std::vector<Case>{{0, 4, 1},
                                           {1, 4, 1},
                                           {4, 4, 1},
                                           {5, 4, 2},
                                           {9, 4, 5},
                                           {21, 4, 10},
                                           {1'000, 4, 500},
                                           {1'001, 4, 500},
                                           {2'001, 4, 1'000},
                                           {std::numeric_limits<std::int64_t>::max(), 4, 5'000'000'000'000'000'000}}) {
        EXPECT_EQ(StatisticsSeries::RoundStep(c.span, c.steps), c.step) << c.span;
    }
}

TEST(StatisticsSeriesTest, TheRangeKeepsItsSamplesAndTheAxisHoldsEveryPointOnRoundTicks) {
    const std::vector<CityStatisticsSample> samples{
        Sample(8 * 86'400, 999'999),  // older than the week
        Sample(6 * 86'400, 1'250),
        Sample(3 * 86'400, 4'900),
        Sample(86'400, 3'100, std::nullopt),  // a sample from before the balance was kept
        Sample(0, 2'000),
        Sample(-60, 7'000'000),  // after now: the clock was set back
    };
    const StatisticsSeries week(samples, StatisticsMetric::Money, StatisticsRange::Week, kNow);
    // Four of the six samples lie between a week ago and now. An ASSERT is needed here, since
    // front() and back() below require a list that is not empty.
    ASSERT_EQ(week.Points().size(), 4u);
    EXPECT_EQ(week.Points().front().value, 1'250);
    EXPECT_EQ(week.Points().back().value, 2'000);
    EXPECT_DOUBLE_EQ(week.Points().back().x, 1.0);
    EXPECT_NEAR(week.Points().front().x, 1.0 / 7.0, 1e-9);
    // The kept amounts run from 1,250 to 4,900. That span of 3,650 needs 912.5 for each of four
    // steps, rounded up to 1,000, and the ends move out to the multiples 1,000 and 5,000.
    EXPECT_EQ(week.AxisMinimum(), 1'000);
    EXPECT_EQ(week.AxisMaximum(), 5'000);
    std::vector<std::int64_t> ticks;
    for (const ui::AxisTick& tick : week.ValueTicks()) ticks.push_back(tick.value);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1'000, 2'000, 3'000, 4'000, 5'000}));
    EXPECT_DOUBLE_EQ(week.ValueTicks().back().fraction, 1.0);
    for (const ui::SeriesPoint& point : week.Points()) {
        EXPECT_GE(point.y, 0.0);
        EXPECT_LE(point.y, 1.0);
    }
    ASSERT_EQ(week.TimeTicks().size(), static_cast<std::size_t>(StatisticsSeries::kTimeTicks));
    EXPECT_EQ(week.TimeTicks().front().value, kNow - 7 * 86'400);
    EXPECT_EQ(week.TimeTicks().back().value, kNow);

    // The balance skips the sample that has none.
    const StatisticsSeries income(samples, StatisticsMetric::IncomePerHour, StatisticsRange::Week, kNow);
    EXPECT_EQ(income.Points().size(), 3u);
    // One flat value still gets an axis with room above it.
    EXPECT_EQ(income.AxisMinimum(), 0);
    // The three incomes are all 0, so lowest and highest are equal. An axis without height would
    // leave nothing to divide by when y is worked out.
    EXPECT_GT(income.AxisMaximum(), 0);
    EXPECT_DOUBLE_EQ(income.Points().front().y, 0.0);
}

TEST(StatisticsSeriesTest, ThePointerReadsTheNearestSampleAndExtremeAmountsStayOnTheAxis) {
    const std::vector<CityStatisticsSample> samples{Sample(20 * kHour, 10), Sample(12 * kHour, 20),
                                                    Sample(4 * kHour, 30)};
    const StatisticsSeries day(samples, StatisticsMetric::Money, StatisticsRange::Day, kNow);
    // The left edge is 24 h ago, 4 h before the oldest sample: inside the range the nearest sample
    // is read, even from outside the stretch the samples cover.
    EXPECT_EQ(day.PointAt(0.0)->value, 10);
    EXPECT_EQ(day.PointAt(0.4)->value, 20) << "9.6 h from the start: 2.4 h from 12 h ago, 5.6 h from 20 h ago";
    EXPECT_EQ(day.PointAt(0.5)->value, 20) << "on the sample of 12 h ago";
    // 16.8 h from the start is 7.2 h ago: 3.2 h from the sample of 4 h ago, 4.8 h from that of 12
    // h ago.
    EXPECT_EQ(day.PointAt(0.7)->value, 30);
    const StatisticsSeries tie({Sample(18 * kHour, 1), Sample(6 * kHour, 2)}, StatisticsMetric::Money,
                               StatisticsRange::Day, kNow);
    EXPECT_EQ(tie.PointAt(0.5)->value, 2) << "midway between two samples: the later one";
    EXPECT_EQ(day.PointAt(1.0)->value, 30);
    // Positions outside 0 to 1 give no reading, rather than that of the first or last sample.
    EXPECT_FALSE(day.PointAt(-0.1));
    EXPECT_FALSE(day.PointAt(1.1));
    EXPECT_EQ(day.Latest()->value, 30);
    EXPECT_FALSE(StatisticsSeries({}, StatisticsMetric::Money, StatisticsRange::Day, kNow).PointAt(0.5));

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The difference of the two amounts does not fit in an int64. Round ticks cannot settle the
    // ends either: an axis from -10^19 to 10^19 would put kMin near y = 0.04, while the checks
    // below want it at 0 and kMax at 1, within a millionth.
    const StatisticsSeries extreme({Sample(kHour, kMin), Sample(0, kMax)}, StatisticsMetric::Money,
                                   StatisticsRange::Day, kNow);
    EXPECT_LE(extreme.AxisMinimum(), kMin);
    EXPECT_GE(extreme.AxisMaximum(), kMax);
    EXPECT_NEAR(extreme.Points().front().y, 0.0, 1e-6);
    EXPECT_NEAR(extreme.Points().back().y, 1.0, 1e-6);
}

TEST(StatisticsSeriesTest, AnOutlineKeepsEachColumnsLowAndHighInTimeOrder) {
    std::vector<CityStatisticsSample> samples;
    // Six samples an hour for a day: 144, drawn on 4 columns of 6 hours.
    for (int i = 144; i >= 1; --i) samples.push_back(Sample(i * 600, i == 100 ? -50 : (i == 30 ? 999 : i)));
    const StatisticsSeries day(samples, StatisticsMetric::Money, StatisticsRange::Day, kNow);
    EXPECT_EQ(day.Outline(100).size(), 144u) << "fewer points than twice the columns: all of them";
    const std::vector<ui::SeriesPoint> outline = day.Outline(4);
    // A low and a high for each of 4 columns make 8 points; the bound leaves room for one more.
    ASSERT_LE(outline.size(), 9u);
    bool dip = false;
    bool peak = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The dip is 60,000 s ago, 7.3 h into the day and so in the second column; the peak, 5 h
        // ago, is in the fourth. Taking one sample in so many could step over both.
        dip = dip || outline[i].value == -50;
        peak = peak || outline[i].value == 999;
        if (i > 0) {
            // In this data each column's high is older than its low, so an outline that put the
            // low first would fail here. The strict comparison also rules out a sample given
            // twice.
            EXPECT_LT(outline[i - 1].unixSeconds, outline[i].unixSeconds);
        }
    }
    EXPECT_TRUE(dip);
    EXPECT_TRUE(peak);
    // The drawn line has to reach the newest sample, whatever the columns leave out.
    EXPECT_EQ(outline.back().unixSeconds, day.Points().back().unixSeconds);
}

// Stands in for the saved history. While damaged is set, Load throws as an unreadable store would,
// and the samples stay in place for when it is cleared.
struct MemoryStatistics final : CityStatisticsStore {
    void Append(const CityStatisticsSample& sample) override { samples.push_back(sample); }
    std::vector<CityStatisticsSample> Load() override {
        if (damaged) throw GameError("SaveStoreException: could not read the city statistics of brightmill.db");
        return samples;
    }
    std::vector<CityStatisticsSample> samples;
    bool damaged = false;
};

struct StatisticsWindowTest : ::testing::Test, test::CityUiWorld {
    void SetUp() override {
        Launch();
        City().GetServices().Register<CityStatisticsStore>(&store);
        City().GetServices().Register<TranslationManager>(texts.translations.get());
        City().GetServices().Register<MathUtils>(texts.math.get());
        // The samples are dated from the city's own clock, not kNow, so that they fall at known
        // places in the window's week.
        const std::int64_t now = City().GetClock().UnixSeconds();
        for (int day = 6; day >= 0; --day) {
            // Money rises from 1,000 six days ago to 7,000 now, and the last figure, the
            // buildings, from 1 to 7. Each value thus tells which day was read.
            CityStatisticsSample sample{now - day * 86'400, "play", 1'000 * (7 - day), 5 * (7 - day), 0, 7 - day};
            sample.incomePerHour = 100 * (7 - day);
            store.samples.push_back(sample);
        }
    }
    ui::WindowManager& Windows() { return *City().GetServices().Find<ui::WindowManager>(); }
    std::string Read(std::string_view widget) { return Driver().ReadText("StatisticsWindow", widget); }
    // The cast is not checked at run time, so the widget named "graph" has to be a LineGraph.
    ui::LineGraph& Graph() { return static_cast<ui::LineGraph&>(Driver().Get("StatisticsWindow", "graph")); }
    MemoryStatistics store;
    // In the reading, the metric's name fills <var1> and its value <var2>. Keys without a row here
    // come back as the key itself, which the test of the empty history relies on.
    test::TranslationFixture texts{test::TableRow({"Key", "English"}) +
                                       test::TableRow({"StatisticsReading", "<var> · <var1>: <var2>"}) +
                                       test::TableRow({"StatisticsBuildings", "Buildings"}) +
                                       test::TableRow({"StatisticsUnreadable", "Unreadable"}),
                                   "en-US"};
};

TEST_F(StatisticsWindowTest, OpensFromTheCityWindowAndReadsTheHistoryUnderThePointer) {
    ASSERT_NE(Windows().OpenCityWindow(), nullptr);
    Frame();
    ASSERT_TRUE(Driver().Click("CityWindow", "buttonStatistics"));
    Frames(3);
    EXPECT_EQ(Graph().points.size(), 7u);
    EXPECT_FALSE(Driver().Get("StatisticsWindow", "textStatisticsMessage").GetNode().IsActiveInHierarchy());
    // Away from the graph: the newest sample, unmarked.
    EXPECT_NE(Read("textReading").find(": $7,000"), std::string::npos) << Read("textReading");
    EXPECT_FALSE(Graph().marker.has_value());
    // 1,000 to 7,000 in four round steps: 2,000 each, from 0 to 8,000.
    EXPECT_EQ(Read("textValueTick0"), "$0");
    EXPECT_EQ(Read("textValueTick4"), "$8,000");

    // The left edge is a week ago, where there is no sample; the reading and the marker go to the
    // nearest one, a day further right.
    Graph().Hover(0.0f);
    EXPECT_NE(Read("textReading").find("1,000"), std::string::npos) << Read("textReading");
    ASSERT_TRUE(Graph().marker.has_value());
    EXPECT_NEAR(Graph().marker->x, 1.0f / 7.0f, 1e-6f) << "the oldest sample, six days into the week";
    // 1,000 on the axis from 0 to 8,000 is 0.125.
    EXPECT_FLOAT_EQ(Graph().marker->y, 0.125f);
    Graph().Hover(std::nullopt);
    EXPECT_FALSE(Graph().marker.has_value());

    ASSERT_TRUE(Driver().Click("StatisticsWindow", "buttonBuildings"));
    EXPECT_NE(Read("textReading").find("Buildings: 7"), std::string::npos) << Read("textReading");
    ASSERT_TRUE(Driver().Click("StatisticsWindow", "buttonDay"));
    // The older sample lies exactly 86,400 s back, on the edge of the range, which belongs to it.
    EXPECT_EQ(Graph().points.size(), 2u) << "a day ago and now";
}

TEST_F(StatisticsWindowTest, ADamagedHistoryIsSaidAndTheGameGoesOn) {
    // Set before the window opens, so that it meets the failure on its first reading.
    store.damaged = true;
    ASSERT_NE(Windows().OpenStatisticsWindow(), nullptr);
    Frames(3);
    EXPECT_TRUE(Driver().Get("StatisticsWindow", "textStatisticsMessage").GetNode().IsActiveInHierarchy());
    EXPECT_EQ(Read("textStatisticsMessage"), "Unreadable");
    EXPECT_TRUE(Graph().points.empty());
    EXPECT_EQ(Read("textReading"), "");
    EXPECT_TRUE(world.Logged("The city statistics could not be read, play goes on"));
    const std::int64_t before = Money();
    Frames(20, 0.5);
    // Equal money is accepted, since the city need not earn in this time; the frames must run on
    // without an exception and without a loss.
    EXPECT_GE(Money(), before);

    store.damaged = false;
    store.samples.clear();
    // The window is closed and opened again so that it loads the history anew, with 30 frames for
    // the closing to end. An empty history must get another message than a damaged one.
    ASSERT_TRUE(Driver().Click("StatisticsWindow", "buttonClose"));
    Frames(30);
    ASSERT_NE(Windows().OpenStatisticsWindow(), nullptr);
    Frames(3);
    EXPECT_EQ(Read("textStatisticsMessage"), "StatisticsNoSamples");
}

}  // namespace
}  // namespace bm
