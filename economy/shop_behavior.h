#pragma once

#include "economy/building_behavior.h"
#include "economy/production_problems.h"

#include <cstdint>

namespace bm {

struct Product;

// A shop of a production company: each tick it offers every product's demand once (whatever
// the tick's length), sells what is in stock at the sale price and earns no more than its
// employees can handle (100000 per employee and hour). One collector of fractional demand
// serves all of the company's products together.
class ShopBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

    // Sells up to toSell units from the company's stock and returns the earnings (sale price ×
    // units × earnings multiplier). In a live tick an empty stock raises "1" and asks the
    // product's factories to hire; stock on hand clears "1".
    std::int64_t SellProduct(BuildingProperties& buildingProperties, Product& product, std::int64_t toSell);

    float StockWaitingToBeSold() const { return stockWaitingToBeSold; }
    bool HasToFewEmployees() const { return hasToFewEmployees; }

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;

private:
    std::int64_t Sell(BuildingProperties& record, Product& product, std::int64_t toSell, float earningsMultiplier);

    ProblemRaiser problems_;
};

}  // namespace bm
