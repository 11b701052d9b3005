#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <functional>

namespace bm {
class CityScene;
class Scene;
class StockData;
struct Stock;
}  // namespace bm

namespace bm::ui {

class Button;
class WindowManager;

inline constexpr std::string_view kStockExchangeListWindowName = "StockExchangeListWindow";
inline constexpr std::string_view kStockExchangeWindowName = "StockExchangeWindow";
inline constexpr std::string_view kChangeSharesDialogName = "ChangeSharesDialog";

// The number forms of the stock windows: the scene's MathUtils, or plain digits without one.
class StockTexts {
public:
    explicit StockTexts(Scene& scene) : scene_(scene) {}
    // Sign shown for zero and positive values, two decimals.
    std::string Percent(float percent) const;
    std::string MoneyWithDecimals(float money, bool showPositiveSign) const;
    std::string Money(std::int64_t money) const;
    std::string MoneyWithSuffix(std::int64_t money) const;
    std::string Number(std::int64_t number) const;
    std::string NumberWithSuffix(std::int64_t number) const;

private:
    Scene& scene_;
};

// The city scene the window lives in (the stock list, the hub's achievements and the
// persistence owner); null for interfaces built without one.
CityScene* FindCityScene(Scene& scene);
// The button's only action from now on (none when the button is absent).
void BindButton(Button* button, std::function<void()> action);
StockData* FindStockData(Scene& scene);

// Registers the stock list and detail windows with the window manager.
void RegisterStockExchangeWindowTemplates(WindowManager& windows);

}  // namespace bm::ui
