/*
 * Connects the stock windows to the services of their scene. Number texts go through the MathUtils
 * looked up in the scene at the time of the call and fall back to plain digits when there is none.
 * The lookups return null instead of failing, so callers test the result before use. The window
 * builders are registered by kind, which lets the window manager create the windows on request.
 */
#include "ui/stock_exchange_parts.h"

#include "cityview/city_scene.h"
#include "economy/math_utils.h"
#include "engine/scene.h"
#include "ui/change_shares_dialog.h"
#include "ui/controls.h"
#include "ui/stock_exchange_list_window.h"
#include "ui/stock_exchange_window.h"
#include "ui/window_manager.h"

#include <cmath>
#include <cstdio>

namespace bm::ui {

namespace {

const MathUtils* Formatting(Scene& scene) {
    return scene.GetServices().Find<MathUtils>();
}

std::string PlainDecimals(float value, bool showPositiveSign, const char* suffix) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, showPositiveSign ? "%+.2f%s" : "%.2f%s", static_cast<double>(value), suffix);
    return buffer;
}

}  // namespace

std::string StockTexts::Percent(float percent) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatPercent(percent, true, 2);
    return PlainDecimals(percent, true, "%");
}

std::string StockTexts::MoneyWithDecimals(float money, bool showPositiveSign) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatMoney(money, showPositiveSign);
    return PlainDecimals(money, showPositiveSign, "");
}

std::string StockTexts::Money(std::int64_t money) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatMoney(money, false);
    return std::to_string(money);
}

std::string StockTexts::MoneyWithSuffix(std::int64_t money) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatMoneyWithSuffix(money);
    return std::to_string(money);
}

std::string StockTexts::Number(std::int64_t number) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatNumber(number);
    return std::to_string(number);
}

std::string StockTexts::NumberWithSuffix(std::int64_t number) const {
    if (const MathUtils* formatting = Formatting(scene_)) return formatting->FormatNumberWithSuffix(number);
    return std::to_string(number);
}

CityScene* FindCityScene(Scene& scene) {
    return scene.GetServices().Find<CityScene>();
}

// Null when the scene has no city; callers check this before touching the list.
StockData* FindStockData(Scene& scene) {
    CityScene* city = FindCityScene(scene);
    return city != nullptr ? &city->Stocks() : nullptr;
}

void RegisterStockExchangeWindowTemplates(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::StockExchange, &BuildStockExchangeListWindow);
    windows.RegisterTemplate(WindowKind::StockExchangeDetail, &BuildStockExchangeWindow);
}

// Earlier listeners are removed first, so binding the same button twice still runs one action per
// press.
void BindButton(Button* button, std::function<void()> action) {
    if (button == nullptr) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(action));
}

}  // namespace bm::ui
