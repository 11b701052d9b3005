#include "ui/income_tooltip.h"

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"
#include "ui/text_placeholders.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <cmath>
#include <exception>

namespace bm::ui {

std::string DescribeIncome(const TextSource& texts, const IncomeBreakdown& breakdown) {
    const auto money = [&](std::int64_t amount) { return texts.FormatMoney(amount, true); };
    std::string text;
    const auto line = [&](std::string next) {
        if (!text.empty()) text += "\n";
        text += next;
    };
    if (breakdown.type == BuildingType::RealEstate) {
        std::string rent = FillPlaceholder(texts.Translate("IncomeRentFormula"), texts.FormatNumber(breakdown.level), 0);
        rent = FillPlaceholder(rent, texts.FormatNumber(breakdown.tenants), 1);
        line(FillPlaceholder(rent, money(breakdown.rentPerHour), 2));
        if (breakdown.multiplier != 1.0f) {
            const std::string earned = FillPlaceholder(texts.Translate("IncomeMultiplierFormula"),
                                                       texts.FormatDecimal(breakdown.multiplier, 2), 0);
            line(FillPlaceholder(earned, money(breakdown.earnedPerHour), 1));
        }
        return text;
    }
    for (const IncomeTerm& term : breakdown.terms) {
        line(FillPlaceholder(texts.Translate(term.key), money(term.perHour), 0));
    }
    if (breakdown.type == BuildingType::Commercial && breakdown.capped) {
        line(FillPlaceholder(texts.Translate("IncomeStaffLimit"), money(breakdown.cap), 0));
    }
    line(FillPlaceholder(texts.Translate("IncomeBalance"), money(breakdown.total), 0));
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
