#pragma once

#include <cstdint>

namespace bm {

class CityScene;
class Log;
class SaveLoadManager;

// The clicker building's money for taps: the multiplier (money per tap), the booster (taps
// pay three times while it runs) and the stored tap count. The values live in the save store
// ("clickerMultiplier", "clickerBoosterLeft", "timesClicked"); this is the rule over them that
// the clicker window calls.
class Clicker {
public:
    static constexpr std::int32_t kSecondsBooster = 60;
    static constexpr std::int32_t kMaxMultiplier = 1'000'000;
    static constexpr std::int32_t kDefaultMultiplier = 1;

    explicit Clicker(CityScene& scene) : scene_(scene) {}

    // Class-level forms over a multiplier m, all in 64 bits.
    static std::int64_t NewMultiplier(std::int32_t multiplier) { return static_cast<std::int64_t>(multiplier) + 1; }
    // 100 × (m + 1)²: m = 1 costs 400.
    static std::int64_t PriceIncreaseMultiplier(std::int32_t multiplier) {
        const std::int64_t next = NewMultiplier(multiplier);
        return 100 * next * next;
    }
    // 10 × 60 × m.
    static std::int64_t PriceBooster(std::int32_t multiplier) {
        return 10 * static_cast<std::int64_t>(kSecondsBooster) * multiplier;
    }
    static std::int32_t BoosterAdvantage(bool boosterActivated) { return boosterActivated ? 3 : 1; }

    std::int32_t Multiplier() const;
    std::int32_t BoosterTimeLeft() const;
    bool BoosterActivated() const { return BoosterTimeLeft() > 0; }
    std::int32_t BoosterAdvantage() const { return BoosterAdvantage(BoosterActivated()); }
    std::int64_t PriceIncreaseMultiplier() const { return PriceIncreaseMultiplier(Multiplier()); }
    std::int64_t PriceBooster() const { return PriceBooster(Multiplier()); }
    bool MultiplierAtMaximum() const { return Multiplier() >= kMaxMultiplier; }
    std::int64_t Money() const;

    // One tap: adds m (× 3 with the booster) to the money, refreshing the counter, and counts
    // the tap in "timesClicked". Returns the amount paid.
    std::int64_t IncreaseMoney();
    // One second of the clicking page: the booster runs down by one while it is active.
    void BackgroundProcess();
    // The purchases, charged at the price of this moment. They check the money again (it may
    // have changed since the player was asked) and pay nothing when it no longer covers the
    // price, or when the multiplier is already at its maximum: false then.
    bool IncreaseMultiplier();
    bool BuyBooster();

private:
    CityScene& scene_;
};

// A stored multiplier below 1 or above the maximum, or a negative stored tap count, is read as
// its default (and written back as it), with a warning in the log; the load goes on.
void CheckStoredClickerValues(SaveLoadManager& persistence, Log& log);

}  // namespace bm
