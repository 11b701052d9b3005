#include "economy/money_manager.h"

#include "cityview/city_scene.h"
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
    shownMoney_ = scene_.MoneyLedger().Money();
    textStale_ = true;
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
void MoneyManager::AddMoney(std::int64_t amount, bool updateMoneyCounter) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(Money(), amount, &sum)) {
        sum = amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    SetMoney(sum);
    if (updateMoneyCounter) counter_.UpdateCounter();
}

void MoneyManager::SubtractMoney(std::int64_t amount, bool updateMoneyCounter) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(Money(), amount, &difference)) {
        difference = amount < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    SetMoney(difference);
    if (updateMoneyCounter) counter_.UpdateCounter();
}

void MoneyManager::LoadMoney() {
    money_ = SaveValue<std::int64_t>(scene_.GetSaveStore(), std::string(kMoneyKey), ConflictPolicy::Latest, 0);
    counter_.UpdateCounter();
}

}  // namespace bm
