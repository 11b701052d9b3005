/*
 * Turns a catch-up report into a window of label and value rows with a toggle and an okay button.
 * ReportRows first makes the rows as plain data, because the window's height depends on how many
 * there are. OpenWelcomeBackWindow only starts a routine; once that routine has waited, it calls
 * BuildWelcomeBackWindow, which lays out the rows and attaches the behavior that the toggle and
 * the button call into.
 */
#include "ui/welcome_back_window.h"

#include "engine/node.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "platform/save_store.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"
#include "ui/text_placeholders.h"
#include "ui/window_parts.h"

#include <optional>
#include <vector>

namespace bm::ui {

namespace {
constexpr float kRowHeight = 60.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 90.0f;
constexpr std::int64_t kDay = 86'400;

struct Row {
    std::string name;
    std::string label;
    std::string value;
    // None: the body text of the look.
    std::optional<Color> color;
};

// The order here is the order of the money rows on screen. A source that is not listed gets no
// row, even if its amount is not zero.
constexpr MoneySource kReportedSources[] = {
    MoneySource::Rent,        MoneySource::ShopSales,      MoneySource::Services,   MoneySource::Flights,
    MoneySource::Rewards,     MoneySource::ServiceCosts,   MoneySource::Production, MoneySource::Wages,
    MoneySource::ChiefExecutive, MoneySource::Purchases,   MoneySource::Other,
};

std::vector<Row> ReportRows(const TextSource& texts, const WelcomeBackReport& report) {
    std::vector<Row> rows;
    rows.push_back({"textTimeAway", texts.Translate("WelcomeBackTimeAway"), DescribeDuration(texts, report.elapsedSeconds)});
    rows.push_back({"textTimeCredited", texts.Translate("WelcomeBackTimeCredited"), DescribeCreditedTime(texts, report)});
    rows.push_back({"textMoneyBefore", texts.Translate("WelcomeBackMoneyBefore"), texts.FormatMoney(report.moneyBefore, false)});
    rows.push_back({"textMoneyAfter", texts.Translate("WelcomeBackMoneyAfter"), texts.FormatMoney(report.moneyAfter, false)});
    for (const MoneySource source : kReportedSources) {
        const std::int64_t amount = report.book.Of(source);
        if (amount == 0) continue;
        const std::string key(MoneySourceKey(source));
        rows.push_back({"text" + key, texts.Translate(key), texts.FormatMoney(amount, true),
                        Colors::ForAmount(amount)});
    }
    // Like the sources above, an event with a count of zero adds no row, so the window shrinks
    // with it.
    const auto count = [&](LedgerEvent event, const char* name, const char* key) {
        if (const std::int64_t n = report.book.Of(event); n != 0) {
            rows.push_back({name, texts.Translate(key), texts.FormatNumber(n)});
        }
    };
    count(LedgerEvent::UpgradeFinished, "textUpgradesFinished", "WelcomeBackUpgradesFinished");
    count(LedgerEvent::EmployeesHired, "textEmployeesHired", "WelcomeBackEmployeesHired");
    count(LedgerEvent::EmployeesFired, "textEmployeesFired", "WelcomeBackEmployeesFired");
    return rows;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The report is taken by value because the routine runs on after its caller has returned. The
// window manager and the settings are not copied, so both must outlive the wait.
Routine OpenWhenClear(WindowManager& windows, WelcomeBackReport report, SettingsStore* settings) {
    co_await WaitSeconds{0.5};
    co_await WaitUntil{[&windows] { return !windows.WindowOpened(); }};
    BuildWelcomeBackWindow(windows.Container(), windows.Environment(), report, settings).AddTag(kWindowTag);
}
}  // namespace

// Seconds are left out from a minute on: an absence is told in hours and minutes.
std::string DescribeDuration(const TextSource& texts, std::int64_t seconds) {
    // Example: 183,900 seconds are 2 whole days (172,800) and a rest of 11,100, told as 3 hours 5
    // minutes. A rest under 60 seconds is dropped, so 86,430 seconds read as one day with nothing
    // after it.
    if (seconds < kDay) return Trimmed(texts.ConvertSecondsToTime(seconds, false, 1));
    std::string text = FillPlaceholder(texts.Translate("DurationDays"), texts.FormatNumber(seconds / kDay), 0);
    if (const std::int64_t rest = seconds % kDay; rest >= 60) {
        text += " " + Trimmed(texts.ConvertSecondsToTime(rest, false, 1));
    }
    return text;
}

std::string DescribeCreditedTime(const TextSource& texts, const WelcomeBackReport& report) {
    const std::string credited = DescribeDuration(texts, report.creditedSeconds);
    // Without a cap the credited time equals the whole story and stands alone. With one,
    // placeholder 0 takes the credited time and placeholder 1 the full absence.
    if (!report.Capped()) return credited;
    const std::string text = FillPlaceholder(texts.Translate("WelcomeBackCappedTime"), credited, 0);
    return FillPlaceholder(text, DescribeDuration(texts, report.elapsedSeconds), 1);
}

void WelcomeBackWindowBehavior::SetShowReport(bool show) {
    // Without a settings store the toggle still moves, but nothing is remembered.
    if (settings_ != nullptr) settings_->SetInt(std::string(kWelcomeBackReportSetting), show ? 1 : 0);
}

Node& BuildWelcomeBackWindow(Node& container, const WindowEnvironment& environment, const WelcomeBackReport& report,
                             SettingsStore* settings) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kWelcomeBackWindowName), texts.Translate("WelcomeBackTitle"));
    const std::vector<Row> rows = ReportRows(texts, report);
    // The extra row is the toggle's. Four rows give 5 × 60 + 90 + 3 × 20 = 450.
    const float height = static_cast<float>(rows.size() + 1) * kRowHeight + kButtonHeight + 3 * kPadding;
    skeleton.content.Ui().size.y = height;
    std::vector<Text*> labels;
    float top = kPadding;
    for (const Row& row : rows) {
        Text& label = AddAutoSizeLabel(skeleton.content, row.name + "Label", top, kRowHeight, row.label, row.value);
        if (Node* value = label.GetNode().FindChild("Value")) {
            // The value node takes the row's plain name and the label keeps the "Label" ending, so
            // each can be found by its own name.
            value->SetName(row.name);
            if (auto* valueText = value->GetBehavior<Text>()) {
                if (row.color) {
                    Fixed(*valueText, *row.color);
                } else {
                    Themed(*valueText, StyleSlot::TextBody);
                }
            }
        }
        labels.push_back(&label);
        top += kRowHeight;
    }
    auto& window = skeleton.window.AddBehavior<WelcomeBackWindowBehavior>(environment, report, settings);
    // `top` counts down from the upper edge while these positions count up from the lower one,
    // hence height - top - own height. With four rows `top` is 260 here, so the toggle sits at 450
    // - 260 - 60 = 130, and the button below ends up at 20, exactly one padding from the edge.
    Toggle& show = AddWidget<Toggle>(skeleton.content, "toggleShowReport",
                                     {kPadding, height - top - kRowHeight, 60.0f, kRowHeight - 10.0f});
    // Set before the listener is attached, so the starting state cannot write the setting.
    show.SetIsOn(true, false);
    show.AddListener([&window](bool on) { window.SetShowReport(on); });
    AddText(skeleton.content, "textShowReport", {kPadding + 80.0f, height - top - kRowHeight, 700.0f, kRowHeight},
            texts.Translate("WelcomeBackShowReport"), 26.0f);
    top += kRowHeight + kPadding;
    Button& okay = AddTextButton(skeleton.content, "buttonOkay", {kPadding, height - top - kButtonHeight, 820.0f, kButtonHeight},
                                 texts.Translate("Okay"));
    okay.AddListener([&window] { window.CloseWindow(); });
    // Moved last, as `labels` is empty afterwards. The pointers refer to widgets of this window
    // and are valid only while those exist.
    window.autoSizeElements = std::move(labels);
    return skeleton.window;
}

void OpenWelcomeBackWindow(WindowManager& windows, const WelcomeBackReport& report, SettingsStore* settings) {
    windows.GetScene().GetScheduler().Start(&windows.Container(), OpenWhenClear(windows, report, settings));
}

}  // namespace bm::ui
