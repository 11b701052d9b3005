#pragma once

#include "ui/window_environment.h"

#include <memory>

namespace bm {
class Scene;
}

namespace bm::ui {

// The windows' texts in the game: the scene's translation manager and number formats, looked
// up at every call (they may be registered after the windows are set up). Without them a key
// shows as itself and amounts as plain digits.
class SceneTextSource final : public TextSource {
public:
    explicit SceneTextSource(Scene& scene);
    SceneTextSource(const SceneTextSource&) = delete;
    SceneTextSource& operator=(const SceneTextSource&) = delete;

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
    const TextSource& ReadingOrder() const override;
    std::string ToDrawingOrder(std::string_view readingOrder) const override;

private:
    // The texts of ReadingOrder: the same lookups before they are put in drawing order.
    struct InReadingOrder {};
    SceneTextSource(Scene& scene, InReadingOrder);

    Scene& scene_;
    bool readingOrder_ = false;
    std::unique_ptr<SceneTextSource> reading_;
};

}  // namespace bm::ui
