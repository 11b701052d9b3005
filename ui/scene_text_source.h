#pragma once

#include "ui/window_environment.h"

namespace bm {
class Scene;
}

namespace bm::ui {

// The windows' texts in the game: the scene's translation manager and number formats, looked
// up at every call (they may be registered after the windows are set up). Without them a key
// shows as itself and amounts as plain digits.
class SceneTextSource final : public TextSource {
public:
    explicit SceneTextSource(Scene& scene) : scene_(scene) {}

    std::string Translate(std::string_view key) const override;
    std::string FormatMoney(std::int64_t amount, bool withSign) const override;
    std::string FormatNumber(std::int64_t number) const override;
    std::string ConvertSecondsToTime(std::int64_t seconds, bool useAbbreviations,
                                     std::int64_t maxMinutesToShowSeconds) const override;
    bool RightToLeft() const override;
    std::string FormatMoneyWithDecimals(float amount) const override;
    std::string FormatDecimal(float number, int decimals) const override;
    std::string FormatAsFraction(std::int64_t a, std::int64_t b) const override;
    std::string CurrencySymbol() const override;
    std::optional<double> ParseNumber(std::string_view text) const override;

private:
    Scene& scene_;
};

}  // namespace bm::ui
