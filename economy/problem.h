#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

enum class ProblemType : std::int32_t {
    ShopOutOfStock = 0,
    FullInventory = 1,
    MoreThanMaxEarningsForEmployees = 2,
};

// A building's current problem. Held in memory only: it is never part of the saved record.
struct Problem {
    std::string problemId;  // "1", "2" or "3"
    ProblemType problemType = ProblemType::ShopOutOfStock;
    std::string problemTitle;        // already translated
    std::string problemDescription;  // already translated

    friend bool operator==(const Problem&, const Problem&) = default;
};

struct ProblemKeys {
    std::string_view id;
    std::string_view titleKey;
    std::string_view messageKey;
};

constexpr ProblemKeys KeysOf(ProblemType type) {
    switch (type) {
        case ProblemType::ShopOutOfStock:
            return {"1", "ProblemShopOutOfStockTitle", "ProblemShopOutOfStockMessage"};
        case ProblemType::FullInventory:
            return {"2", "ProblemInventoryFullTitle", "ProblemInventoryFullMessage"};
        case ProblemType::MoreThanMaxEarningsForEmployees:
            return {"3", "ProblemShopNotEnoughEmployeesTitle", "ProblemShopNotEnoughEmployeesMessage"};
    }
    return {};
}

}  // namespace bm
