#pragma once

#include "economy/income_breakdown.h"

#include <string>

namespace bm::ui {

class Text;
class TextSource;
struct WindowEnvironment;

// The tooltip of a building's income figure, one line per step, in the language and number
// format of the texts: "Rent: √3 (level) × 10 tenants × $3,600 = $62,354 per hour", the
// earnings multiplier when it is not 1, or the parts of the balance ("Wages: 1 employee × $20 =
// -$20 per hour") with the staff's limit and the balance.
std::string DescribeIncome(const TextSource& texts, const IncomeBreakdown& breakdown);

// Puts the explanation of the window's building's balance on the figure; leaves it without one
// when the window has no city or the building no record (a fake, a demolished building).
void ShowIncomeTooltip(Text& figure, const WindowEnvironment& environment, const std::string& plotId);

}  // namespace bm::ui
