#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bm {

// Where a change of money came from. Every change goes through the money ledger with one of
// these, so the welcome-back report can split what a catch-up earned and spent.
enum class MoneySource : std::uint8_t {
    Other,
    Rent,            // homes' tenants
    ShopSales,       // products sold by shops
    Services,        // headquarters' income from the service companies
    ServiceCosts,    // headquarters' service cost and marketing
    Flights,         // airplanes' rewards
    Wages,           // employees' wages and the research department's salaries
    Production,      // factories' production costs
    ChiefExecutive,  // upgrades the chief executive bought
    Purchases,       // what the player bought (buildings, upgrades, clicker, shares)
    Rewards,         // prizes, videos, opportunities, taps
    Count,
};

inline constexpr std::size_t kMoneySourceCount = static_cast<std::size_t>(MoneySource::Count);

// The translation key of a source's row in the report.
std::string_view MoneySourceKey(MoneySource source);

// Things worth telling that are not money.
enum class LedgerEvent : std::uint8_t { UpgradeFinished, EmployeesHired, EmployeesFired, Count };

// One period's book: the money that came in or went out per source, and the events counted.
struct MoneyBook {
    std::array<std::int64_t, kMoneySourceCount> bySource{};
    std::array<std::int64_t, static_cast<std::size_t>(LedgerEvent::Count)> events{};

    void Record(MoneySource source, std::int64_t change);
    void Count(LedgerEvent event, std::int64_t howMany = 1);
    std::int64_t Of(MoneySource source) const { return bySource[static_cast<std::size_t>(source)]; }
    std::int64_t Of(LedgerEvent event) const { return events[static_cast<std::size_t>(event)]; }
    // The sum of every source (what the money changed by, as long as nothing set it directly).
    std::int64_t Total() const;
};

}  // namespace bm
