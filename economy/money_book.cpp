/*
 * Keeps running totals of money per source and of counted events, in arrays indexed by the enum's
 * own value. Every addition goes through one saturating helper, so a total stops at the end of the
 * 64-bit range instead of wrapping. The grand total is not stored: it is summed from the sources
 * on each call.
 */
#include "economy/money_book.h"

#include <limits>

namespace bm {

namespace {
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Two values can only overflow when they share a sign, so the sign of b alone tells which
        // end was passed: max + 1 gives max, min + -1 gives min.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}
}  // namespace

std::string_view MoneySourceKey(MoneySource source) {
    switch (source) {
        case MoneySource::Rent: return "LedgerRent";
        case MoneySource::ShopSales: return "LedgerShopSales";
        case MoneySource::Services: return "LedgerServices";
        case MoneySource::ServiceCosts: return "LedgerServiceCosts";
        case MoneySource::Flights: return "LedgerFlights";
        case MoneySource::Wages: return "LedgerWages";
        case MoneySource::Production: return "LedgerProduction";
        case MoneySource::ChiefExecutive: return "LedgerChiefExecutive";
        case MoneySource::Purchases: return "LedgerPurchases";
        case MoneySource::Rewards: return "LedgerRewards";
        // Count is the array size, not a source, so it shares the fallback key.
        case MoneySource::Other:
        case MoneySource::Count: break;
    }
    return "LedgerOther";
}

void MoneyBook::Record(MoneySource source, std::int64_t change) {
    auto& total = bySource[static_cast<std::size_t>(source)];
    total = SaturatingAdd(total, change);
}

void MoneyBook::Count(LedgerEvent event, std::int64_t howMany) {
    auto& total = events[static_cast<std::size_t>(event)];
    total = SaturatingAdd(total, howMany);
}

std::int64_t MoneyBook::Total() const {
    std::int64_t sum = 0;
    for (const std::int64_t value : bySource) sum = SaturatingAdd(sum, value);
    return sum;
}

}  // namespace bm
