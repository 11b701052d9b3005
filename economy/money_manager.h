#pragma once

#include "economy/money_book.h"
#include "engine/behavior.h"
#include "platform/save_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

class CityScene;
class Scene;

inline constexpr std::string_view kMoneyManagerTag = "MoneyManager";
inline constexpr std::string_view kMoneyKey = "money";

// The money counter at the top of the screen. It never polls: its text changes only when
// UpdateCounter is called, and is formatted when first read after that.
class MoneyCounter final : public Behavior {
public:
    explicit MoneyCounter(CityScene& scene) : scene_(scene) {}

    void UpdateCounter();
    // The counter's text: the money at the last UpdateCounter, formatted as money.
    const std::string& Text() const;
    std::int64_t ShownMoney() const { return shownMoney_; }
    // The line under the money: the city's balance per hour ("+$1,200 per hour"), worked out
    // when first read after an UpdateCounter; "" while the player switched it off.
    const std::string& IncomeText() const;
    bool ShowsIncome() const;
    // The balance behind IncomeText is below zero.
    bool IncomeNegative() const;
    // The player's choice, kept in the stored settings.
    void SetShowIncome(bool show);

private:
    CityScene& scene_;
    std::int64_t shownMoney_ = 0;
    mutable std::string text_;
    mutable bool textStale_ = true;
    mutable std::string incomeText_;
    mutable bool incomeStale_ = true;
    mutable bool incomeNegative_ = false;
};

// Whether the counter shows the balance per hour under the money (1, the default) or not (0).
inline constexpr std::string_view kShowIncomePerHourSetting = "showIncomePerHour";

// The player's money, held in the save store under "money" and read and written there on every
// access. Until LoadMoney binds it, reading gives 0 and changing it fails.
class MoneyManager final : public Behavior {
public:
    MoneyManager(CityScene& scene, MoneyCounter& counter);
    ~MoneyManager() override;

    static MoneyManager& FindMoneyManager(Scene& scene);

    std::int64_t Money() const { return money_.Get(); }
    void SetMoney(std::int64_t amount);
    // Every change is booked under its source (the amount booked is what the money really
    // changed by), in the session's book and, while one runs, in the period's.
    void AddMoney(std::int64_t amount, bool updateMoneyCounter, MoneySource source = MoneySource::Other);
    void SubtractMoney(std::int64_t amount, bool updateMoneyCounter, MoneySource source = MoneySource::Other);
    void Note(LedgerEvent event, std::int64_t howMany = 1);

    // The books: everything since the scene started, and a period (a catch-up) between
    // BeginPeriod and EndPeriod.
    const MoneyBook& SessionBook() const { return session_; }
    void BeginPeriod();
    MoneyBook EndPeriod();
    // Binds the amount to "money" (latest value wins, default 0) and refreshes the counter.
    void LoadMoney();
    bool Loaded() const { return money_.Bound(); }

    void UpdateMoneyCounter() { counter_.UpdateCounter(); }
    MoneyCounter& Counter() { return counter_; }
    const MoneyCounter& Counter() const { return counter_; }

private:
    CityScene& scene_;
    MoneyCounter& counter_;
    void Book(MoneySource source, std::int64_t change);

    SaveValue<std::int64_t> money_;
    MoneyBook session_;
    MoneyBook period_;
    bool periodRunning_ = false;
};

// The money form of an amount for the counter: the scene's money formatting when it has one,
// plain digits otherwise.
std::string FormatMoneyForCounter(Scene& scene, std::int64_t money);

}  // namespace bm
