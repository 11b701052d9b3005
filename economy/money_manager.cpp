/*
 * Changes the player's balance, books each change and shows the result. AddMoney and SubtractMoney
 * read the stored amount, write the clamped result through SetMoney, book the real difference and
 * refresh the counter only when the caller asks. The counter copies the balance in UpdateCounter
 * and marks its two texts stale, to be rebuilt when next read. LoadMoney has to come before any
 * change, because SetMoney throws while the value is unbound.
 */
#include "economy/money_manager.h"

#include "cityview/city_scene.h"
#include "economy/company_operations.h"
#include "economy/math_utils.h"
#include "engine/game_error.h"

#include <limits>

namespace bm {

std::string FormatMoneyForCounter(Scene& scene, std::int64_t money) {
    if (const MathUtils* formatting = scene.GetServices().Find<MathUtils>())
        return formatting->FormatMoney(money, false);
    return std::to_string(money);
}

void MoneyCounter::UpdateCounter() {
    // Text is formatted from this copy, so a change made with updateMoneyCounter false stays off
    // the counter until the next UpdateCounter.
    shownMoney_ = scene_.MoneyLedger().Money();
    textStale_ = true;
    incomeStale_ = true;
}

bool MoneyCounter::ShowsIncome() const {
    return scene_.GetSettingsStore().GetInt(std::string(kShowIncomePerHourSetting), 1) != 0;
}

void MoneyCounter::SetShowIncome(bool show) {
    scene_.GetSettingsStore().SetInt(std::string(kShowIncomePerHourSetting), show ? 1 : 0);
    incomeStale_ = true;
}

bool MoneyCounter::IncomeNegative() const {
    // IncomeText is called for its side effect: it works out incomeNegative_ again when the income
    // is stale.
    IncomeText();
    return incomeNegative_;
}

const std::string& MoneyCounter::IncomeText() const {
    if (incomeStale_) {
        // Cleared even when the line is switched off, so the empty text is cached too and the
        // setting is not read again until something marks the income stale.
        incomeStale_ = false;
        incomeText_.clear();
        // Only the ticks change the balance, and every tick ends with UpdateCounter.
        if (ShowsIncome()) {
            const std::int64_t income = GetCityFinancialBalance(scene_).Total();
            incomeNegative_ = income < 0;
            std::string amount = std::to_string(income);
            if (const MathUtils* formatting = scene_.GetServices().Find<MathUtils>()) {
                amount = formatting->FormatMoney(income, true);
            }
            incomeText_ = scene_.Translate("IncomePerHourCounter");
            // The replaced length 5 is the length of "<var>". A translation without that slot
            // gives way to the bare amount, so the number is shown either way.
            if (const auto slot = incomeText_.find("<var>"); slot != std::string::npos) {
                incomeText_.replace(slot, 5, amount);
            } else {
                incomeText_ = amount;
            }
        }
    }
    return incomeText_;
}

const std::string& MoneyCounter::Text() const {
    if (textStale_) {
        text_ = FormatMoneyForCounter(scene_, shownMoney_);
        textStale_ = false;
    }
    return text_;
}

MoneyManager::MoneyManager(CityScene& scene, MoneyCounter& counter) : scene_(scene), counter_(counter) {
    scene_.GetServices().Register<MoneyManager>(this);
}

MoneyManager::~MoneyManager() {
    scene_.GetServices().Unregister<MoneyManager>(this);
}

MoneyManager& MoneyManager::FindMoneyManager(Scene& scene) {
    for (Node* node : scene.FindWithTag(kMoneyManagerTag)) {
        // A tagged node without this behavior is skipped; the first one that has it wins.
        if (auto* ledger = node->GetBehavior<MoneyManager>()) return *ledger;
    }
    throw GameError("MoneyManager not found: no object carries the tag MoneyManager");
}

void MoneyManager::SetMoney(std::int64_t amount) {
    // A change before loading would vanish silently (and the stored amount would win later).
    if (!money_.Bound()) throw GameError("MoneyManager: money changed before it was loaded");
    money_.Set(amount);
}

// Money saturates at the 64-bit range instead of wrapping: a huge sale must not turn into debt.
// Every change is booked with what the money really changed by.
void MoneyManager::AddMoney(std::int64_t amount, bool updateMoneyCounter, MoneySource source) {
    const std::int64_t before = Money();
    std::int64_t sum = 0;
    if (__builtin_add_overflow(before, amount, &sum)) {
        sum = amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    // The write comes before the booking, so when SetMoney throws neither book has recorded money
    // that never moved.
    SetMoney(sum);
    // With a balance 5 below the maximum, adding 10 stores the maximum and books 5, not 10.
    Book(source, sum - before);
    if (updateMoneyCounter) counter_.UpdateCounter();
}

void MoneyManager::SubtractMoney(std::int64_t amount, bool updateMoneyCounter, MoneySource source) {
    const std::int64_t before = Money();
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(before, amount, &difference)) {
        // Subtracting a negative amount raises the balance, so the sign test is the reverse of the
        // one in AddMoney.
        difference = amount < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    SetMoney(difference);
    Book(source, difference - before);
    if (updateMoneyCounter) counter_.UpdateCounter();
}

void MoneyManager::Book(MoneySource source, std::int64_t change) {
    session_.Record(source, change);
    if (periodRunning_) period_.Record(source, change);
}

void MoneyManager::Note(LedgerEvent event, std::int64_t howMany) {
    session_.Count(event, howMany);
    if (periodRunning_) period_.Count(event, howMany);
}

void MoneyManager::BeginPeriod() {
    // Starting again while a period runs drops what it had booked so far; the session's book is
    // not touched.
    period_ = MoneyBook{};
    periodRunning_ = true;
}

MoneyBook MoneyManager::EndPeriod() {
    periodRunning_ = false;
    // Returns a copy. The figures also stay in period_ until the next BeginPeriod clears them.
    return period_;
}

void MoneyManager::LoadMoney() {
    // Loading goes around Book on purpose of meaning: the stored balance is a starting point and
    // must not show up as income in the session's book.
    money_ = SaveValue<std::int64_t>(scene_.GetSaveStore(), std::string(kMoneyKey), ConflictPolicy::Latest, 0);
    counter_.UpdateCounter();
}

}  // namespace bm
