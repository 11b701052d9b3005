/*
 * Applies the rules for taps, the booster and the two purchases to values that live in the save
 * store and the money ledger. The object keeps only the scene, so each call works on the current
 * values. CheckStoredClickerValues stands apart and repairs loaded values that the rules do not
 * expect.
 */
#include "economy/clicker.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"

#include <limits>
#include <string>

namespace bm {

std::int32_t Clicker::Multiplier() const { return scene_.Persistence().Multiplier(); }

std::int32_t Clicker::BoosterTimeLeft() const { return scene_.Persistence().BoosterTimeLeft(); }

std::int64_t Clicker::Money() const { return scene_.MoneyLedger().Money(); }

std::int64_t Clicker::IncreaseMoney() {
    // With multiplier 5 a tap pays 5, or 15 while the booster has time left.
    const std::int64_t amount = static_cast<std::int64_t>(Multiplier()) * BoosterAdvantage();
    scene_.MoneyLedger().AddMoney(amount, true, MoneySource::Rewards);
    SaveLoadManager& persistence = scene_.Persistence();
    // The stored count is 32 bits wide; it stops at its largest value instead of wrapping.
    const std::int32_t times = persistence.TimesClicked();
    if (times < std::numeric_limits<std::int32_t>::max()) persistence.SetTimesClicked(times + 1);
    return amount;
}

void Clicker::BackgroundProcess() {
    SaveLoadManager& persistence = scene_.Persistence();
    // The test keeps the remaining time from falling below zero.
    if (persistence.BoosterTimeLeft() > 0) persistence.SetBoosterTimeLeft(persistence.BoosterTimeLeft() - 1);
}

bool Clicker::IncreaseMultiplier() {
    if (MultiplierAtMaximum()) return false;
    // Read before the multiplier is raised, since the price follows from it: going from 1 to 2
    // costs 400, from 2 to 3 costs 900.
    const std::int64_t price = PriceIncreaseMultiplier();
    if (Money() < price) return false;
    scene_.MoneyLedger().SubtractMoney(price, true, MoneySource::Purchases);
    scene_.Persistence().SetMultiplier(Multiplier() + 1);
    return true;
}

bool Clicker::BuyBooster() {
    const std::int64_t price = PriceBooster();
    if (Money() < price) return false;
    scene_.MoneyLedger().SubtractMoney(price, true, MoneySource::Purchases);
    SaveLoadManager& persistence = scene_.Persistence();
    const std::int32_t left = persistence.BoosterTimeLeft();
    // Comparing with the room left avoids a signed overflow in the sum. Buying with 20 seconds
    // left gives 80; within 60 of the largest value the time stops at that value.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - kSecondsBooster;
    persistence.SetBoosterTimeLeft(left > room ? std::numeric_limits<std::int32_t>::max() : left + kSecondsBooster);
    return true;
}

void CheckStoredClickerValues(SaveLoadManager& persistence, Log& log) {
    const std::int32_t multiplier = persistence.Multiplier();
    // Both ends, 1 and the maximum, are valid and stay as stored.
    if (multiplier < 1 || multiplier > Clicker::kMaxMultiplier) {
        log.Warning("Stored clickerMultiplier " + std::to_string(multiplier) + " is out of range; using " +
                    std::to_string(Clicker::kDefaultMultiplier));
        persistence.SetMultiplier(Clicker::kDefaultMultiplier);
    }
    const std::int32_t times = persistence.TimesClicked();
    if (times < 0) {
        log.Warning("Stored timesClicked " + std::to_string(times) + " is negative; using 0");
        persistence.SetTimesClicked(0);
    }
}

}  // namespace bm
