#pragma once

#include "economy/building_type.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bm {

struct BuildingProperties;
class CityScene;

// What a home's tick adds for `seconds` at a rent per hour: rent × multiplier × seconds / 3600 in
// single precision, truncated. The tick and the income explanation both go through here.
std::int64_t RentEarned(float multiplier, std::int32_t rentPerHour, float seconds);

// One line of a balance: a translation key and its amount per hour (costs negative). A line that
// is a count times an amount (wages: employees × the wage of one) also has the count, the keys of
// the counted thing in the singular and the plural, and the amount for one (a cost's too is
// positive).
struct IncomeTerm {
    std::string_view key;
    std::int64_t perHour = 0;
    std::string_view unitOne;
    std::string_view unitMany;
    std::int64_t count = 0;
    std::int64_t perUnit = 0;

    bool Counted() const { return !unitOne.empty(); }
};

// How a building's balance per hour (the figure its window shows) comes about, worked out with
// the functions the tick and the balance use.
struct IncomeBreakdown {
    BuildingType type = BuildingType::RealEstate;
    // Homes: rent = √level × tenants × the rent of one tenant at level 1 (3,600), and what the
    // ticks pay for an hour with the city's earnings multiplier.
    std::int32_t level = 0;
    std::int32_t tenants = 0;
    std::int64_t rentPerTenant = 0;
    float multiplier = 1.0f;
    std::int64_t rentPerHour = 0;
    std::int64_t earnedPerHour = 0;
    // Shops, factories and headquarters: the parts of the balance, in order.
    std::vector<IncomeTerm> terms;
    // Shops: the most the staff can earn (the balance never goes above it).
    std::int64_t cap = 0;
    bool capped = false;
    // The balance: GetFinancialBalance.
    std::int64_t total = 0;
};

// Fails like the balance's lookups (a missing company or product) for shops, factories and
// headquarters without their records.
IncomeBreakdown ExplainIncome(CityScene& scene, const BuildingProperties& record);

}  // namespace bm
