/*
 * Builds the window that draws the city's history as a line graph, and keeps it in step with the
 * chosen metric and range. The builder lays out named widgets, and the behavior finds them again
 * by those names, so a name changed in one place must change in the other. Filling the window
 * loads the samples once; Redraw then turns them into a new series_ and passes its points and
 * ticks to the graph and labels. A click on a metric or range button only repeats Redraw. Pointer
 * moves go through ReadAt to ShowReading, which reads the same series_.
 */
#include "ui/statistics_window.h"

#include "economy/math_utils.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/layout.h"
#include "ui/line_graph.h"
#include "ui/text_placeholders.h"
#include "ui/user_interface_manager.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <cstdio>
#include <exception>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 76.0f;
constexpr float kGap = 10.0f;
constexpr float kWidth = 1000.0f;
constexpr float kReadingHeight = 60.0f;
constexpr float kAxisWidth = 210.0f;
constexpr float kGraphHeight = 480.0f;
constexpr float kTimeLabelHeight = 50.0f;
constexpr float kTickFont = 22.0f;
// Labels are made ahead for 5 + 2 = 7 value ticks, because the number of ticks can differ between
// series; Redraw fills the ones in use and hides the rest.
constexpr std::size_t kMaxValueTicks = StatisticsSeries::kValueTicks + 2;
// About one column of the plot per two interface units.
constexpr std::size_t kGraphColumns = 400;

// Two button rows, the reading, the plot and the time labels make 742; six paddings bring it to
// 862. Two of the six lie between the reading and the plot, whose top is at 70 + 480 = 550.
constexpr float kHeight = 2 * kButtonHeight + kReadingHeight + kGraphHeight + kTimeLabelHeight + 6 * kPadding;
constexpr float kGraphLeft = kPadding + kAxisWidth;
constexpr float kGraphWidth = kPadding + kWidth - kGraphLeft;
constexpr float kGraphBottom = kPadding + kTimeLabelHeight;

constexpr Color kOther{0.58f, 0.62f, 0.70f, 1.0f};

// The accent as the look shows it now (the white look's before the interface manager exists).
Color Accent(Scene& scene) {
    if (const auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene)) {
        return manager->SlotColor(StyleSlot::AccentColor);
    }
    return StartColor(StyleSlot::AccentColor);
}

// The chosen metric and range keep the accent slot (a new look restyles them); the others
// are grey whatever the look.
void ShowChosen(Button& button, bool chosen, Color accent) {
    if (chosen) {
        button.style = StyleSlot::AccentColor;
        button.colors.normalColor = accent;
    } else {
        Fixed(button, kOther);
    }
}

template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

std::string TimeOfDay(const DateTime& moment) {
    const std::int64_t local = moment.LocalSeconds();
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -3600 becomes 82800, which reads 23:00. Without it, local moments before 1970
    // would show negative hours.
    const std::int64_t ofDay = ((local % 86'400) + 86'400) % 86'400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60));
    return text;
}

}  // namespace

std::string FormatMetricValue(const TextSource& texts, StatisticsMetric metric, std::int64_t value) {
    return IsMoneyMetric(metric) ? texts.FormatMoney(value, false) : texts.FormatNumber(value);
}

// Each listener captures its own metric or range by value, so one pair of methods serves all the
// buttons. graph_ is looked up once here and may stay null; the other methods then leave out the
// graph but still fill the labels.
void StatisticsWindowBehavior::Start() {
    const Node& window = GetNode();
    for (const StatisticsMetric each : kStatisticsMetrics) {
        if (auto* button = Find<Button>(window, "button" + std::string(StatisticsMetricName(each)))) {
            button->AddListener([this, each] { ShowMetric(each); });
        }
    }
    for (const StatisticsRange each : kStatisticsRanges) {
        if (auto* button = Find<Button>(window, "button" + std::string(StatisticsRangeName(each)))) {
            button->AddListener([this, each] { ShowRange(each); });
        }
    }
    graph_ = Find<LineGraph>(window, "graph");
    if (graph_ != nullptr) graph_->AddHoverListener([this](std::optional<float> x) { ReadAt(x); });
    BuildingWindowBehavior::Start();
}

// This is the only place that loads, so a change of metric or range works on the samples read
// here. Loading must come before Redraw, which builds the series from samples_.
void StatisticsWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    LoadSamples();
    Redraw();
}

void StatisticsWindowBehavior::ShowMetric(StatisticsMetric shown) {
    metric = shown;
    Redraw();
}

void StatisticsWindowBehavior::ShowRange(StatisticsRange shown) {
    range = shown;
    Redraw();
}

void StatisticsWindowBehavior::LoadSamples() {
    // Both results are reset first: an earlier failure does not outlive a load that works, and a
    // failed one leaves no old samples. Without a store the samples are just empty, and Redraw
    // reports that there are none rather than an unreadable table.
    samples_.clear();
    loadProblem_.reset();
    CityStatisticsStore* store = GetScene().GetServices().Find<CityStatisticsStore>();
    if (store == nullptr) return;
    try {
        samples_ = store->Load();
    } catch (const std::exception& error) {
        // The history only observes the city: without it the game goes on as before.
        loadProblem_ = error.what();
        GetScene().GetLog().Warning(std::string("The city statistics could not be read, play goes on: ") + error.what());
    }
}

void StatisticsWindowBehavior::Redraw() {
    const TextSource& texts = Environment().Texts();
    const Node& window = GetNode();
    // The range ends at the clock's present time, so a redraw can move the span forward even when
    // the samples are the same. Replacing series_ also ends the life of the previous one's points
    // and ticks.
    series_.emplace(samples_, metric, range, GetScene().GetClock().UnixSeconds());
    const StatisticsSeries& series = *series_;

    const Color accent = Accent(GetScene());
    for (const StatisticsMetric each : kStatisticsMetrics) {
        if (auto* button = Find<Button>(window, "button" + std::string(StatisticsMetricName(each)))) {
            ShowChosen(*button, each == metric, accent);
        }
    }
    for (const StatisticsRange each : kStatisticsRanges) {
        if (auto* button = Find<Button>(window, "button" + std::string(StatisticsRangeName(each)))) {
            ShowChosen(*button, each == range, accent);
        }
    }

    const bool shown = !loadProblem_ && !series.Empty();
    if (graph_ != nullptr) {
        graph_->points.clear();
        graph_->valueLines.clear();
        graph_->timeLines.clear();
        graph_->marker.reset();
        graph_->lineColor = accent;
        graph_->fillColor = accent.WithAlpha(0.12f);
        // Without points the graph is left with its grid lines, since the ticks below are passed
        // on regardless.
        if (shown) {
            for (const SeriesPoint& point : series.Outline(kGraphColumns)) {
                graph_->points.push_back({static_cast<float>(point.x), static_cast<float>(point.y)});
            }
        }
        for (const AxisTick& tick : series.ValueTicks()) graph_->valueLines.push_back(static_cast<float>(tick.fraction));
        for (const AxisTick& tick : series.TimeTicks()) graph_->timeLines.push_back(static_cast<float>(tick.fraction));
    }

    for (std::size_t i = 0; i < kMaxValueTicks; ++i) {
        Text* label = Find<Text>(window, "textValueTick" + std::to_string(i));
        if (label == nullptr) continue;
        const bool used = shown && i < series.ValueTicks().size();
        label->GetNode().SetActive(used);
        if (!used) {
            label->SetText("");
            continue;
        }
        const AxisTick& tick = series.ValueTicks()[i];
        label->SetText(FormatMetricValue(texts, metric, tick.value));
        // The label is 40 high with its text in the middle, so 20 is taken off to centre it on its
        // grid line: a tick at 0.5 has its line at 70 + 240 = 310 and its label at 290.
        label->GetNode().Ui().position.y = kGraphBottom + static_cast<float>(tick.fraction) * kGraphHeight - 20.0f;
    }
    const MathUtils* formatting = GetScene().GetServices().Find<MathUtils>();
    const std::int32_t offset = GetScene().GetClock().UtcOffsetSeconds();
    for (std::size_t i = 0; i < series.TimeTicks().size(); ++i) {
        Text* label = Find<Text>(window, "textTimeTick" + std::to_string(i));
        if (label == nullptr) continue;
        const DateTime moment{series.TimeTicks()[i].value, offset};
        // A day is labelled with times, longer ranges with dates; if there is no MathUtils service
        // to write a date, the raw seconds stand in.
        if (range == StatisticsRange::Day || formatting == nullptr) {
            label->SetText(range == StatisticsRange::Day ? TimeOfDay(moment) : std::to_string(moment.unixSeconds));
        } else {
            label->SetText(formatting->FormatShortDate(moment));
        }
    }

    if (Text* message = Find<Text>(window, "textStatisticsMessage")) {
        std::string text;
        // A failed load also leaves the series empty, so it must be tested first to get its own
        // message.
        if (loadProblem_) {
            text = texts.Translate("StatisticsUnreadable");
        } else if (series.Empty()) {
            text = texts.Translate("StatisticsNoSamples");
        }
        message->SetText(text);
        message->GetNode().SetActive(!text.empty());
    }
    // A hovered point belonged to the previous series, so the reading goes back to the newest
    // point until the graph reports the pointer again.
    ShowReading(std::nullopt);
}

void StatisticsWindowBehavior::ReadAt(std::optional<float> x) {
    if (!series_) return;
    if (!x) {
        ShowReading(std::nullopt);
        return;
    }
    ShowReading(series_->PointAt(*x));
}

void StatisticsWindowBehavior::ShowReading(const std::optional<SeriesPoint>& hovered) {
    Text* reading = Find<Text>(GetNode(), "textReading");
    if (!series_ || loadProblem_) {
        if (reading != nullptr) reading->SetText("");
        return;
    }
    // Away from the graph the reading is the newest sample, unmarked.
    const std::optional<SeriesPoint> point = hovered ? hovered : series_->Latest();
    if (graph_ != nullptr) {
        graph_->marker.reset();
        // The marker sits on a real sample: PointAt looks among all points, while the drawn line
        // has only the outline's, so the two need not share a vertex.
        if (hovered) graph_->marker = Vec2{static_cast<float>(hovered->x), static_cast<float>(hovered->y)};
    }
    if (reading == nullptr) return;
    if (!point) {
        reading->SetText("");
        return;
    }
    const TextSource& texts = Environment().Texts();
    const DateTime moment{point->unixSeconds, GetScene().GetClock().UtcOffsetSeconds()};
    std::string when = TimeOfDay(moment);
    if (const MathUtils* formatting = GetScene().GetServices().Find<MathUtils>()) {
        when = formatting->FormatShortDate(moment) + " " + when;
    }
    // The translation has three places: 0 for the moment, 1 for the metric's name, 2 for the
    // value. Each call works on the text the one before returned.
    std::string text = FillPlaceholder(texts.Translate("StatisticsReading"), when, 0);
    text = FillPlaceholder(text, texts.Translate("Statistics" + std::string(StatisticsMetricName(metric))), 1);
    reading->SetText(FillPlaceholder(text, FormatMetricValue(texts, metric, point->value), 2));
}

Node& BuildStatisticsWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kStatisticsWindowName), texts.Translate("StatisticsTitle"));
    Node& content = skeleton.content;
    content.Ui().size.y = kHeight;
    // Rows are counted from the top but widgets are placed from the bottom: the first row, at 20
    // and 76 high, gets 862 - 20 - 76 = 766.
    const auto rowBottom = [](float top, float rowHeight) { return kHeight - top - rowHeight; };

    float top = kPadding;
    // Five buttons and four gaps fill the width: 5 × 192 + 40 = 1000. The divisor must follow the
    // number of metrics, or the row no longer fits.
    const float metricWidth = (kWidth - 4 * kGap) / 5.0f;
    float x = kPadding;
    for (const StatisticsMetric each : kStatisticsMetrics) {
        const std::string name(StatisticsMetricName(each));
        Button& button = AddTextButton(content, "button" + name, {x, rowBottom(top, kButtonHeight), metricWidth, kButtonHeight},
                                       texts.Translate("Statistics" + name));
        if (Text* caption = button.Caption()) caption->fontSize = 24.0f;
        x += metricWidth + kGap;
    }
    top += kButtonHeight + kPadding;
    const float rangeWidth = (kWidth - 3 * kGap) / 4.0f;
    x = kPadding;
    for (const StatisticsRange each : kStatisticsRanges) {
        const std::string name(StatisticsRangeName(each));
        AddTextButton(content, "button" + name, {x, rowBottom(top, kButtonHeight), rangeWidth, kButtonHeight},
                      texts.Translate("Statistics" + name));
        x += rangeWidth + kGap;
    }
    top += kButtonHeight + kPadding;
    AddText(content, "textReading", {kPadding, rowBottom(top, kReadingHeight), kWidth, kReadingHeight}, "", 28.0f,
            TextAlignment::MiddleCenter)
        .bold = true;

    Panel& plot = AddWidget<Panel>(content, "graphBackground", {kGraphLeft, kGraphBottom, kGraphWidth, kGraphHeight});
    plot.color = Color::White();
    AddWidget<LineGraph>(content, "graph", {kGraphLeft, kGraphBottom, kGraphWidth, kGraphHeight});
    for (std::size_t i = 0; i < kMaxValueTicks; ++i) {
        AddText(content, "textValueTick" + std::to_string(i), {kPadding, kGraphBottom, kAxisWidth - 14.0f, 40.0f}, "",
                kTickFont, TextAlignment::MiddleRight);
    }
    const float tickWidth = 180.0f;
    for (int i = 0; i < StatisticsSeries::kTimeTicks; ++i) {
        const float fraction = static_cast<float>(i) / static_cast<float>(StatisticsSeries::kTimeTicks - 1);
        // The outer labels stay inside the graph's span; the inner ones are centred on their line.
        const float align = i == 0 ? 0.0f : (i == StatisticsSeries::kTimeTicks - 1 ? 1.0f : 0.5f);
        const TextAlignment alignment = i == 0 ? TextAlignment::MiddleLeft
                                               : (i == StatisticsSeries::kTimeTicks - 1 ? TextAlignment::MiddleRight
                                                                                       : TextAlignment::MiddleCenter);
        // Time ticks are evenly spaced, so these places are final and Redraw changes only the
        // texts. The middle label starts at 230 + 395 - 90 = 535; the last starts at 840 and ends
        // with the plot at 1020.
        AddText(content, "textTimeTick" + std::to_string(i),
                {kGraphLeft + fraction * kGraphWidth - align * tickWidth, kPadding, tickWidth, kTimeLabelHeight}, "",
                kTickFont, alignment);
    }
    AddText(content, "textStatisticsMessage", {kGraphLeft + 30.0f, kGraphBottom, kGraphWidth - 60.0f, kGraphHeight}, "",
            30.0f, TextAlignment::MiddleCenter);

    skeleton.window.AddBehavior<StatisticsWindowBehavior>(environment);
    return skeleton.window;
}

void RegisterStatisticsWindowTemplate(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::Statistics, BuildStatisticsWindow);
}

}  // namespace bm::ui
