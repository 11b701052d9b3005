#include "ui/income_tooltip.h"

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"
#include "ui/text_placeholders.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <exception>
#include <initializer_list>
#include <string_view>

namespace bm::ui {

namespace {

// A translated text with its placeholders filled in order (<var>, <var1>, ...), all in reading
// order.
std::string Fill(const TextSource& texts, std::string_view key, std::initializer_list<std::string> values) {
    std::string text = texts.Translate(key);
    int index = 0;
    for (const std::string& value : values) FillPlaceholderInPlace(text, value, index++);
    return text;
}

// "1 tenant", "10 tenants": the singular for exactly one, as the game's other counted words.
std::string Counted(const TextSource& texts, std::string_view one, std::string_view many, std::int64_t count) {
    return Fill(texts, count == 1 ? one : many, {texts.FormatNumber(count)});
}

}  // namespace

std::string DescribeIncome(const TextSource& shown, const IncomeBreakdown& breakdown) {
    // Each line is put together in reading order and then put in drawing order as a whole: an
    // Arabic formula filled in drawing order would show its numbers swapped.
    const TextSource& texts = shown.ReadingOrder();
    // Results and the parts of a balance carry their sign; factors are plain amounts.
    const auto money = [&](std::int64_t amount) { return texts.FormatMoney(amount, true); };
    const auto amount = [&](std::int64_t value) { return texts.FormatMoney(value, false); };
    std::string text;
    const auto line = [&](std::string next) {
        if (!text.empty()) text += "\n";
        text += shown.ToDrawingOrder(next);
    };
    if (breakdown.type == BuildingType::RealEstate) {
        line(Fill(texts, "IncomeRentFormula",
                  {texts.FormatNumber(breakdown.level),
                   Counted(texts, "IncomeTenantsOne", "IncomeTenantsMany", breakdown.tenants),
                   amount(breakdown.rentPerTenant), amount(breakdown.rentPerHour)}));
        if (breakdown.multiplier != 1.0f) {
            line(Fill(texts, "IncomeMultiplierFormula",
                      {texts.FormatDecimal(breakdown.multiplier, 2), amount(breakdown.earnedPerHour)}));
        }
        return text;
    }
    for (const IncomeTerm& term : breakdown.terms) {
        if (term.Counted()) {
            line(Fill(texts, term.key,
                      {Counted(texts, term.unitOne, term.unitMany, term.count), amount(term.perUnit),
                       money(term.perHour)}));
        } else {
            line(Fill(texts, term.key, {money(term.perHour)}));
        }
    }
    if (breakdown.type == BuildingType::Commercial && breakdown.capped) {
        line(Fill(texts, "IncomeStaffLimit", {amount(breakdown.cap)}));
    }
    line(Fill(texts, "IncomeBalance", {money(breakdown.total)}));
    return text;
}

void ShowIncomeTooltip(Text& figure, const WindowEnvironment& environment, const std::string& plotId) {
    figure.tooltip.clear();
    CityScene* city = environment.game == nullptr ? nullptr : environment.game->City();
    if (city == nullptr) return;
    const BuildingProperties* record = city->Persistence().FindBuildingProperties(plotId);
    if (record == nullptr) return;
    try {
        figure.tooltip = DescribeIncome(environment.Texts(), ExplainIncome(*city, *record));
    } catch (const std::exception& error) {
        // The figure itself already says 0 for a shop without its company; its tooltip stays away.
        city->GetLog().Warning(std::string("No explanation of the income: ") + error.what());
    }
}

}  // namespace bm::ui
